#pragma once

namespace runners {

// What an AI runner draws at the start of a race: its start speed and its skills. Chances are
// in tenths: a draw from 0 to 9 below the chance gives the skill.
struct ComputerSkills {
    int startSpeedMin = 3;   // m/s at the start signal, a whole number drawn between the two
    int startSpeedMax = 10;  // m/s
    int smartChance = 8;     // tenths: avoids obstacles and seeks pickups (from the second track)
    int airChance = 5;       // tenths: aims its flights along the track (from the second track)
    int superAirChance = 5;  // tenths, of those: aims flights at big trampolines (from the fourth track)
};

}  // namespace runners

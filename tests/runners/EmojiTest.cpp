// The player's emoji bubble: a newer pop-up replaces the one showing and the bubble stays up
// 2 s from the newest; name, flag and crown hide while it is up and come back after.
#include <gtest/gtest.h>

#include "platform/visual/SpriteRenderer.h"
#include "platform/visual/TextRenderer.h"
#include "PlayerFixture.h"

using namespace platform;
using playertest::PlayerFixture;

namespace {

class EmojiTest : public PlayerFixture {
protected:
    void SetUp() override {
        PlayerFixture::SetUp();
        StartRace();  // name on
        player->flag->SetEnabled(true);
    }
    bool BubbleUp() const { return player->emojiBubble->activeSelf(); }
};

TEST_F(EmojiTest, ANewerPopUpReplacesTheOldOneAndRestartsTheTwoSeconds) {
    const SpritePtr first = race.emojisHappy[0];
    const SpritePtr second = race.emojisHit[0];
    player->ShowEmoji(first);
    EXPECT_TRUE(BubbleUp());
    EXPECT_EQ(player->emojiIcon->sprite, first);
    EXPECT_FALSE(player->myName->enabled());
    EXPECT_FALSE(player->flag->enabled());

    StepSeconds(1.5f);
    player->ShowEmoji(second);
    EXPECT_EQ(player->emojiIcon->sprite, second);
    StepSeconds(1.9f);  // 3.4 s after the first, 1.9 s after the second
    EXPECT_TRUE(BubbleUp());
    StepSeconds(0.15f);
    EXPECT_FALSE(BubbleUp());
    EXPECT_TRUE(player->myName->enabled());
    EXPECT_TRUE(player->flag->enabled());
}

TEST_F(EmojiTest, TheCrownComesBackOnlyForTheLeader) {
    struct Case {
        int position;
        bool crown;
    };
    const Case cases[] = {{1, true}, {2, false}};
    for (const Case& c : cases) {
        player->position = c.position;
        player->crown->SetActive(true);
        player->ShowEmoji(race.emojisTease[0]);
        EXPECT_FALSE(player->crown->activeSelf());
        StepSeconds(2.05f);
        EXPECT_EQ(player->crown->activeSelf(), c.crown) << c.position;
    }
}

TEST_F(EmojiTest, PausedTimeHoldsTheBubble) {
    player->ShowEmoji(race.emojisHappy[2]);
    smallRace.Pause(true);
    StepSeconds(5.0f);
    EXPECT_TRUE(BubbleUp());
    smallRace.Pause(false);
    StepSeconds(2.05f);
    EXPECT_FALSE(BubbleUp());
}

TEST_F(EmojiTest, ThePlayerLaughsAtAboutHalfOfTheCrashesNearby) {
    int laughs = 0;
    for (int i = 0; i < 200; ++i) {
        player->emojiBubble->SetActive(false);
        player->DisplayLaughEmoji();
        if (BubbleUp()) ++laughs;
    }
    EXPECT_GT(laughs, 70);
    EXPECT_LT(laughs, 130);
}

TEST_F(EmojiTest, SetupDropsTheBubbleWithoutBringingTheNameBack) {
    player->ShowEmoji(race.emojisEvil[0]);
    player->Setup();
    EXPECT_FALSE(BubbleUp());
    StepSeconds(2.5f);  // the hide routine was stopped with the others
    EXPECT_FALSE(player->myName->enabled());
}

}  // namespace

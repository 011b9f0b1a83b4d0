#pragma once
// How far across the road a runner goes: runners keep within this many metres of the centre
// line, whatever the road's width. A track's road is at least this wide and its start places
// lie within it.

namespace track {

constexpr float laneHalfWidth = 4.5f;  // m

}  // namespace track

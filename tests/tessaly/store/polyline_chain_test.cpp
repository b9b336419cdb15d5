// Where polyline chains begin and end in the store.
#include <gtest/gtest.h>

#include "tessaly/store/polyline_chain.h"

namespace Tessaly {
namespace {

// Stores the given (kind, ordinal, closed) records from slot 1 on.
void Store(std::initializer_list<std::tuple<i16, float, float>> records) {
  // The store is global, so it is cleared first. Records differ only in kind, X3 (the ordinal) and
  // Y3 (the closing flag), because the chain functions are tested on those alone.
  Cad::ResetStore();
  int i = 0;
  for (auto [kind, ordinal, closed] : records) {
    ++i;
    Cad::Entities[i].Kind = kind;
    Cad::EntityGeom[i] = {0, 0, 1, 1, ordinal, closed};
  }
  Cad::EntityCount = static_cast<i16>(i);
}

constexpr i16 kSeg = EntityKind::PolylineSegment;
constexpr i16 kRect = EntityKind::Rectangle;

TEST(PolylineChain, EndsAtAnotherKindANewChainOrTheStoreEnd) {
  // Slots 1 to 3 form one chain, the rectangle in 4 cuts it off, 5 and 6 form a second, and the
  // ordinal going back to 1 in slot 7 starts a third.
  Store({{kSeg, 1, 0}, {kSeg, 2, 0}, {kSeg, 3, 0}, {kRect, 4, 0}, {kSeg, 1, 0}, {kSeg, 2, 0}, {kSeg, 1, 0}});
  EXPECT_TRUE(Cad::IsChainStart(1));
  EXPECT_FALSE(Cad::IsChainStart(2));
  EXPECT_FALSE(Cad::IsChainStart(4)) << "a rectangle whose width is 1 starts no chain";
  EXPECT_EQ(Cad::ChainLast(1), 3);
  EXPECT_EQ(Cad::ChainLast(5), 6);
  EXPECT_EQ(Cad::ChainLast(7), 7) << "the last entity of the store ends its chain";
  EXPECT_EQ(Cad::ChainLast(4), 4);
  EXPECT_FALSE(Cad::IsChainClosed(1));
  // Only the count is lowered. Slot 3 still holds a segment with the next ordinal, so the chain
  // from 1 ends at 2 purely because of the count.
  Cad::EntityCount = 2;
  EXPECT_EQ(Cad::ChainLast(1), 2) << "slots above the count are not live";
  EXPECT_FALSE(Cad::IsChainStart(5));
}

TEST(PolylineChain, TheClosingFlagEndsAChainAndOrdinalsMustFollow) {
  // Slot 4 has the ordinal that would follow, yet the flag in slot 3 has already ended the chain.
  Store({{kSeg, 1, 0}, {kSeg, 2, 0}, {kSeg, 3, 1}, {kSeg, 4, 0}, {kSeg, 1, 0}, {kSeg, 3, 0}});
  EXPECT_EQ(Cad::ChainLast(1), 3);
  EXPECT_TRUE(Cad::IsChainClosed(1));
  EXPECT_EQ(Cad::ChainLast(5), 5) << "ordinal 3 does not follow 1";
  EXPECT_FALSE(Cad::IsChainClosed(5));
  // One segment can be both the start and the closed end of its chain.
  Store({{kSeg, 1, 1}});
  EXPECT_TRUE(Cad::IsChainClosed(1));
}

}  // namespace
}  // namespace Tessaly

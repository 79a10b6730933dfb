// ListCell.h comes first and alone: it must compile without the list's header.
#include "engine/ui/scroll/ListCell.h"

#include <gtest/gtest.h>

namespace engine::testing {
namespace {

TEST(ListCellHeaderTest, APooledCellBelongsToNoList) {
    const ListCell cell;
    EXPECT_EQ(cell.listView(), nullptr);
    EXPECT_EQ(cell.itemIndex(), -1);
    EXPECT_FALSE(cell.initialized());
}

}  // namespace
}  // namespace engine::testing

/*
 * Resolves a cell's list reference where the list type is complete.
 */
#include "engine/ui/scroll/ListCell.h"

#include "engine/ui/scroll/RecyclingListView.h"

namespace engine {

RecyclingListView* ListCell::listView() const { return listView_.Get(); }

}  // namespace engine

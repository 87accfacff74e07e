/*
 * Keeps a permutation: the vector's index is the item, its value the display position, and the
 * values are 0 to Count() - 1 without gaps or repeats. Loading checks this and falls back to the
 * default order; adding, deleting and reordering each preserve it. Adding, deleting and resetting
 * also save, while reordering leaves that to the caller.
 */
#include "widgets/order_list.h"

#include <algorithm>
#include <charconv>

#include "engine/core/log.h"
#include "engine/core/pref_store.h"
#include "engine/core/world.h"
#include "platform/zorvik_tools.h"

namespace {

// A whole piece of decimal digits with an optional '-', inside 32 bits.
bool ParsePiece(std::string_view piece, int32_t& out) {
    // The end pointer must be reached as well, so "12x" is rejected although from_chars reads 12
    // from it.
    if (piece.empty()) return false;
    const char* end = piece.data() + piece.size();
    auto [ptr, ec] = std::from_chars(piece.data(), end, out);
    return ec == std::errc() && ptr == end;
}

}  // namespace

void OrderList::AddItem(std::string_view key) {
    // The old count is the first unused position, so the permutation stays complete.
    order.push_back(static_cast<int32_t>(order.size()));
    SaveToPreferences(key);
}

void OrderList::DeleteItem(int index, std::string_view key) {
    if (index < 0 || index >= Count()) {
        engine::Log::Warning("OrderList: no item " + std::to_string(index) + " to delete among " +
                             std::to_string(Count()));
        return;
    }
    // The position is read before the erase, because the renumbering below depends on it. Deleting
    // item 1 from "2,0,1" removes position 0 and leaves 2 and 1, which become "1,0".
    int32_t removed = order[static_cast<size_t>(index)];
    order.erase(order.begin() + index);
    for (int32_t& position : order) {
        if (position > removed) --position;
    }
    SaveToPreferences(key);
}

bool OrderList::LoadFromString(int numItems, std::string_view orderList) {
    order.clear();
    size_t at = 0;
    // The bound is inclusive so that empty text and a trailing comma give one last empty piece,
    // which is skipped. Empty text is therefore valid for zero items only.
    while (at <= orderList.size()) {
        size_t comma = orderList.find(',', at);
        std::string_view piece =
            orderList.substr(at, comma == std::string_view::npos ? std::string_view::npos : comma - at);
        int32_t value = 0;
        if (ParsePiece(piece, value)) {
            // A negative position would show one item twice and another never.
            if (value < 0 || value >= numItems || std::find(order.begin(), order.end(), value) != order.end()) {
                // The positions read so far stay in the list on failure, so a caller must replace
                // them, as LoadFromPreferences does.
                return false;
            }
            order.push_back(value);
        }
        if (comma == std::string_view::npos) break;
        at = comma + 1;
    }
    return Count() == numItems;
}

void OrderList::LoadFromPreferences(int numItems, std::string_view key) {
    std::string stored;
    if (!key.empty()) stored = engine::World::Current().Prefs().GetString(key);
    // A stored order whose length differs from numItems is also replaced, so changing the number
    // of items resets the arrangement. With an empty key the default is used but not stored.
    if (!LoadFromString(numItems, stored)) SetDefaultOrder(numItems, key);
}

void OrderList::SetDefaultOrder(int numItems, std::string_view key) {
    order.clear();
    for (int i = 0; i < numItems; ++i) order.push_back(i);
    SaveToPreferences(key);
}

void OrderList::SaveToPreferences(std::string_view key) const {
    if (key.empty()) return;
    engine::World::Current().Prefs().SetString(key, GetAsString());
}

std::string OrderList::GetAsString() const { return ZorvikTools::ImplodeIntegerList(",", order); }

int OrderList::GetOrderedPosition(int index) const {
    if (index < 0 || index >= Count()) {
        engine::Log::Warning("OrderList: no item " + std::to_string(index) + " among " + std::to_string(Count()));
        return -1;
    }
    return order[static_cast<size_t>(index)];
}

// The inverse of GetOrderedPosition. The fallback of 0 looks the same as a real match on item 0,
// so callers should pass a position within the list.
int OrderList::GetIndexAtOrderedPosition(int position) const {
    auto found = std::find(order.begin(), order.end(), position);
    return found == order.end() ? 0 : static_cast<int>(found - order.begin());
}

void OrderList::ReorderList(int from, int to) {
    if (from == to) return;
    if (from < 0 || to < 0 || from >= Count() || to >= Count()) {
        engine::Log::Warning("OrderList: cannot move position " + std::to_string(from) + " to " + std::to_string(to) +
                             " among " + std::to_string(Count()));
        return;
    }
    // Both arguments are display positions, not item indices. Moving 3 to 1 in "0,1,2,3" gives
    // "0,2,3,1": the item at 3 takes 1, and those at 1 and 2 each shift down one place.
    std::vector<int32_t> moved = order;
    for (size_t i = 0; i < order.size(); ++i) {
        int32_t p = order[i];
        if (p == from) moved[i] = to;
        else if (from < to && p > from && p <= to) moved[i] = p - 1;
        else if (from > to && p >= to && p < from) moved[i] = p + 1;
    }
    order = std::move(moved);
}

std::unique_ptr<OrderList> OrderList::GetCopy() const {
    auto copy = std::make_unique<OrderList>();
    copy->order = order;
    return copy;
}

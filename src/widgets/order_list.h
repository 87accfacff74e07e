// A user-defined display order of numbered items: position[i] is where item i
// shows. Lists that the player can rearrange keep one, stored in the
// preference store as the positions in item order, e.g. "2,0,1".
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class OrderList {
public:
    OrderList() = default;

    /// The new item goes last; saves under `key` (nothing for an empty key).
    void AddItem(std::string_view key);
    /// Removes item `index`; the positions after its own move up by one. Saves
    /// under `key`. An index outside the list is logged and changes nothing.
    void DeleteItem(int index, std::string_view key);
    /// Reads positions joined by ","; pieces that are not decimal 32-bit
    /// integers are skipped. False at the first negative, repeated or
    /// out-of-range position, and when the count is not `numItems`.
    bool LoadFromString(int numItems, std::string_view orderList);
    /// The stored order under `key`, or the default order (stored) when the
    /// stored one is absent or invalid.
    void LoadFromPreferences(int numItems, std::string_view key);
    /// 0, 1, ..., numItems - 1; saves under `key`.
    void SetDefaultOrder(int numItems, std::string_view key);
    /// Nothing for an empty key.
    void SaveToPreferences(std::string_view key) const;
    std::string GetAsString() const;
    /// The display position of item `index`; -1 (logged) outside the list.
    int GetOrderedPosition(int index) const;
    /// The first item shown at `position`, or 0 when none is.
    int GetIndexAtOrderedPosition(int position) const;
    /// Moves the item shown at `from` to `to`, shifting those between. Does
    /// not save. Positions outside the list are logged and change nothing.
    void ReorderList(int from, int to);
    std::unique_ptr<OrderList> GetCopy() const;

    int Count() const { return static_cast<int>(order.size()); }

private:
    std::vector<int32_t> order;
};

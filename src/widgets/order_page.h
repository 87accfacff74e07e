// The widgets gallery's order page: four rows in the order kept under
// "gallery/order"; each row's Up button moves its item one place up and
// saves the new order. The readout "Order" shows the names in their order
// and the stored text; "Graph" the shortest path of a small sample graph.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/component_registry.h"
#include "engine/core/handle.h"
#include "engine/ui/ui_text.h"
#include "widgets/order_list.h"

class OrderPage : public engine::Component {
public:
    static constexpr const char* KEY = "gallery/order";
    static constexpr std::array<const char*, 4> ITEMS = {"Anchor", "Buoy", "Compass", "Dinghy"};

    void OnStart() override;
    /// Moves the item shown at `position` one place up and saves.
    void MoveUp(int position);
    void Up1() { MoveUp(1); }
    void Up2() { MoveUp(2); }
    void Up3() { MoveUp(3); }

    static void Describe(engine::TypeBuilder<OrderPage>& type) {
        type.Field("rows", &OrderPage::rows)
            .Field("readout", &OrderPage::readout)
            .Field("graphReadout", &OrderPage::graphReadout)
            .Method("Up1", &OrderPage::Up1)
            .Method("Up2", &OrderPage::Up2)
            .Method("Up3", &OrderPage::Up3);
    }

private:
    void Show();

    std::vector<engine::Handle<engine::Text>> rows;
    engine::Handle<engine::Text> readout;
    engine::Handle<engine::Text> graphReadout;
    OrderList order;
};

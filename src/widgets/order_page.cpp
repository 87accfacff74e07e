/*
 * Loads the saved order, fills the graph readout once at start, then shows the rows. Each move
 * changes the order, saves it and redraws the rows and readout from it.
 */
#include "widgets/order_page.h"

#include "widgets/graph.h"

void OrderPage::OnStart() {
    order.LoadFromPreferences(static_cast<int>(ITEMS.size()), KEY);
    Graph<std::string> ports;
    ports.AddNodes({"A", "B", "C"});
    ports.AddEdges({{"A", "B", 1}, {"B", "C", 1}, {"A", "C", 5}});
    auto path = ports.ShortestPath("A", "C");
    auto back = ports.ShortestPath("C", "A");
    std::string graph = (path ? Graph<std::string>::GetPathAsString(*path) : std::string("no path")) +
                        "; C to A: " + (back ? Graph<std::string>::GetPathAsString(*back) : std::string("no path"));
    if (engine::Text* t = graphReadout.Get()) t->SetText(graph);
    Show();
}

void OrderPage::MoveUp(int position) {
    // The top item has nowhere to go, and positions past the end are ignored without a log.
    if (position <= 0 || position >= order.Count()) return;
    order.ReorderList(position, position - 1);
    order.SaveToPreferences(KEY);
    Show();
}

void OrderPage::Show() {
    std::string names;
    // Walks display positions, so each needs the inverse lookup. For "2,0,1,3" the names read
    // Buoy, Compass, Anchor, Dinghy. Positions beyond the authored rows still appear in the
    // readout.
    for (int p = 0; p < order.Count(); ++p) {
        const char* name = ITEMS[static_cast<size_t>(order.GetIndexAtOrderedPosition(p))];
        if (p < static_cast<int>(rows.size())) {
            if (engine::Text* t = rows[static_cast<size_t>(p)].Get()) t->SetText(name);
        }
        names += (p > 0 ? ", " : "") + std::string(name);
    }
    if (engine::Text* t = readout.Get()) t->SetText(names + " (" + order.GetAsString() + ")");
}

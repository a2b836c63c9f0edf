#pragma once

#include "gui3/controls/Table.h"
#include "gui3/core/Container.h"

namespace gui3 {

// A container that owns a table for its whole life and shows nothing: the table is no child
// of the menu, so it is neither laid out, drawn nor reached by events.
class Menu : public Container {
public:
    Menu();
    ~Menu() override;

    Table& getTable() { return table; }
    const Table& getTable() const { return table; }

protected:
    void onRepaint(Canvas& canvas) override;

private:
    Table table;
};

}  // namespace gui3

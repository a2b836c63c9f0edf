#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "foundation/CallbackManager.h"
#include "gui3/controls/StringTableDataModel.h"
#include "gui3/controls/TableViewModel.h"
#include "gui3/core/Events.h"

namespace gui3 {

// Shows a string data model as rows of text cells. It keeps the row widgets it built until
// the table hides them, reloads their texts when the data changes and fades their selection
// while the table is not focused.
class StringTableViewModel : public TableViewModel {
public:
    class Cell;
    class TextCell;
    class Row;

    StringTableViewModel();
    ~StringTableViewModel() override;

    unsigned int getColumnCount() const override;
    unsigned int getRowCount() const override;
    std::string getColumnName(unsigned int column) const override;
    float getRowYPosition(unsigned int row) const override;
    float getRowHeight(unsigned int row) const override;
    std::shared_ptr<Widget> generateRow(unsigned int row, bool selected) override;
    void onHideRow(unsigned int row) override;
    void onSelectRow(unsigned int row) override;
    void onDeselectRow(unsigned int row) override;
    void onParentChanged(Widget* previous) override;
    void onUpdateColumnSize(unsigned int column) override;
    virtual std::unique_ptr<Cell> generateCell(unsigned int column);

    void setDataModel(std::shared_ptr<StringTableDataModel> model);
    StringTableDataModel* getDataModel() const { return dataModel.get(); }
    // Trailing empty names are dropped.
    void setColumnName(unsigned int column, std::string name);

    void updateConfig();
    void updateCellData(unsigned int row, unsigned int column);
    void updateRowData(unsigned int row);
    void updateTableData();
    void updateColumnCount();
    void updateRowFade(unsigned int row);
    void updateAllRowFades();
    void handleParentStateEvent(StateEvent event);

private:
    // The shown row of the index, or null.
    Row* findRow(unsigned int row) const;
    bool isFaded() const;
    void fire(int type, unsigned int first, unsigned int second) { fireEvent({type, first, second}); }

    std::map<unsigned int, std::shared_ptr<Row>> rows;
    std::shared_ptr<StringTableDataModel> dataModel;
    std::vector<std::string> columnNames;
    CallbackManager<StateEvent>::ScopedHandle parentStateHandle;
    CallbackManager<StringTableDataModel::Event>::ScopedHandle cellHandle;
    CallbackManager<StringTableDataModel::Event>::ScopedHandle contentHandle;
    CallbackManager<StringTableDataModel::Event>::ScopedHandle columnCountHandle;
};

}  // namespace gui3

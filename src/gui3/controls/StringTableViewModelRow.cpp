/*
 * Lays out the cells of one row and shows its selection. The view model sets the column count,
 * then sizes and texts; each size change and each resize of the row runs updateColumns, which
 * scales the given sizes to leave room for the configured spacing. The selection background spans
 * the whole row and is only shown or hidden by selecting, while its colours follow the faded flag
 * and the configuration.
 */
#include "gui3/controls/StringTableViewModelRow.h"

#include <SFML/Graphics/Color.hpp>
#include <cmath>
#include <utility>

#include "cfg/BasicColor.h"
#include "cfg/Config.h"
#include "cfg/SfColor.h"

namespace gui3 {

namespace {

using FloatKey = cfg::PrimitiveType<cfg::detail::FloatKey, false>;

const FloatKey leftSpacingKey("gui.models.table.string.columnSpacing.left");
const FloatKey rightSpacingKey("gui.models.table.string.columnSpacing.right");
const FloatKey betweenSpacingKey("gui.models.table.string.columnSpacing.between");

// The config keys of one selection style, told apart by a common prefix that must end in its dot.
struct SelectionStyleKeys {
    explicit SelectionStyleKeys(const std::string& prefix)
        : top(prefix + "topColor"),
          bottom(prefix + "bottomColor"),
          outline(prefix + "outlineColor"),
          thickness(prefix + "outlineThickness") {}

    cfg::BasicColor<false> top;
    cfg::BasicColor<false> bottom;
    cfg::BasicColor<false> outline;
    FloatKey thickness;
};

const SelectionStyleKeys& selectionStyleKeys(bool faded) {
    // Both sets are built at the first call and shared by all rows.
    static const SelectionStyleKeys focused("gui.models.table.string.selection.focused.");
    static const SelectionStyleKeys unfocused("gui.models.table.string.selection.unfocused.");
    return faded ? unfocused : focused;
}

double readFloat(const cfg::Config& config, const FloatKey& key) {
    return static_cast<double>(static_cast<float>(config.getCachedValue(key)));
}

}  // namespace

StringTableViewModel::Row::Row(StringTableViewModel* viewModel)
    : viewModel(viewModel), selectionBackground(sf::Color::Transparent) {
    addStateCallback(
        [this](StateEvent) {
            updateGradients();
            updateColumns();
        },
        StateEvent::ConfigChanged, 0);
    addStateCallback([this](StateEvent) { updateColumns(); }, StateEvent::Resized, 0);
    selectionBackground.setDirection(Gradient::Vertical);
    selectionBackground.setZPosition(-1);
    selectionBackground.setVisible(false);
    addWidget(selectionBackground);
    updateGradients();
    updateColumns();
}

StringTableViewModel::Row::~Row() = default;

void StringTableViewModel::Row::setColumnCount(unsigned int count) {
    // Columns that stay keep their cells and texts; only new ones ask generateCell, and they have
    // size 0 until setColumnSize.
    const std::size_t previous = columns.size();
    if (count > previous) {
        columns.resize(count);
        for (std::size_t c = previous; c < count; ++c) {
            columns[c].cell = viewModel->generateCell(static_cast<unsigned int>(c));
            addWidget(*columns[c].cell->getWidget());
        }
    }
    while (columns.size() > count) {
        // The widget may outlive its cell when someone else holds it; it leaves the row anyway.
        removeWidget(*columns.back().cell->getWidget());
        // Comes last, since the cell is what names the widget to remove.
        columns.pop_back();
    }
}

void StringTableViewModel::Row::setColumnText(unsigned int column, std::string text) {
    if (column < columns.size()) columns[column].cell->setData(std::move(text));
}

void StringTableViewModel::Row::setColumnSize(unsigned int column, float size) {
    if (column >= columns.size()) return;
    columns[column].size = size;
    updateColumns();
}

void StringTableViewModel::Row::setSelected(bool selected) { selectionBackground.setVisible(selected); }

void StringTableViewModel::Row::setFaded(bool value) {
    // The colours are read again only on a real change; the view model calls this for every row it
    // holds at each focus change.
    if (value == faded) return;
    faded = value;
    updateGradients();
}

void StringTableViewModel::Row::updateConfig() {
    updateGradients();
    updateColumns();
}

float StringTableViewModel::Row::getScaleFactor() const {
    const double width = getSize().x;
    const cfg::Config& configuration = config();
    // Width 200, margins of 5 and gaps of 10 between three columns make a spacing of 30 and a
    // factor of 0.85; sizes adding up to 200 then fill the remaining 170. The count is made signed
    // first, so that a row without columns gives -1 and not a huge number.
    const double spacing = readFloat(configuration, leftSpacingKey) +
                           readFloat(configuration, rightSpacingKey) +
                           static_cast<double>(static_cast<long long>(columns.size()) - 1) *
                               readFloat(configuration, betweenSpacingKey);
    const auto factor = static_cast<float>((width - spacing) / width);
    // A row is first laid out before the table gives it a width: its cells get no width.
    return std::isfinite(factor) ? factor : 0.f;
}

void StringTableViewModel::Row::updateColumns() {
    const sf::Vector2f size = getSize();
    selectionBackground.setRect(0, 0, size.x, size.y);
    const double factor = getScaleFactor();
    const float between = static_cast<float>(config().getCachedValue(betweenSpacingKey));
    float x = static_cast<float>(config().getCachedValue(leftSpacingKey));
    for (const Column& column : columns) {
        Widget& widget = *column.cell->getWidget();
        // Only what the widget gets is cut to whole numbers; x keeps its fraction, so the losses
        // do not add up. With left 5, gap 10, factor 0.85 and size 50, the cell is 42 wide and the
        // next begins at 57, cut from 57.5.
        widget.setSize(static_cast<float>(std::trunc(factor * column.size)), size.y);
        widget.setPosition(std::trunc(x), 0);
        x = static_cast<float>(factor * column.size + between + x);
    }
}

void StringTableViewModel::Row::updateGradients() {
    const SelectionStyleKeys& keys = selectionStyleKeys(faded);
    const cfg::Config& configuration = config();
    selectionBackground.setFirstColor(cfg::toSfColor(keys.top.onGet(configuration)));
    selectionBackground.setSecondColor(cfg::toSfColor(keys.bottom.onGet(configuration)));
    selectionBackground.setOutlineColor(cfg::toSfColor(keys.outline.onGet(configuration)));
    selectionBackground.setOutlineThickness(static_cast<float>(configuration.getCachedValue(keys.thickness)));
}

}  // namespace gui3

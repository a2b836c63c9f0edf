#pragma once

#include <SFML/System/Vector2.hpp>
#include <string>

#include "gui3/core/Text.h"
#include "gui3/core/Widget.h"

namespace gui3 {

// A plain text label: one text piece filling the widget, its position on whole pixels.
class Text : public Widget {
public:
    Text();
    explicit Text(std::string text);
    ~Text() override;

    void setText(std::string text) { piece->setString(std::move(text)); }
    std::string getText() const { return piece->getString(); }
    void setTextAlignment(sf::Vector2f alignment) { piece->setAlignment(alignment); }
    void setTextAlignment(float x, float y) { piece->setAlignment(x, y); }
    sf::Vector2f getTextAlignment() const { return piece->getAlignment(); }
    const pieces::Text& getPiece() const { return *piece; }

protected:
    void onRepaint(Canvas& canvas) override;

private:
    pieces::Text* piece = nullptr;
};

}  // namespace gui3

/*
 * Checks that KindsByType answers with the kind belonging to an object's dynamic type, and that it
 * runs the given classifier only for the first object of a type. A small class tree supplies the
 * objects, and a chain of casts supplies the expected kinds.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "levellib/api/KindsByType.h"

namespace ossar::test {
namespace kinds_by_type {
namespace {

struct Shape {
    // A virtual member is what lets dynamic_cast work from Shape, and a virtual destructor is
    // needed to delete derived objects through unique_ptr<Shape>.
    virtual ~Shape() = default;
};
struct Round : Shape {};
struct Square : Shape {};
// Derived from Square: its kind must be its own, not the one remembered for Square.
struct Cube : Square {};

enum class ShapeKind { kOther, kRound, kSquare, kCube };

// Cube has to be tried before Square: a Cube also passes the cast to Square and would come out as
// kSquare. A plain Shape fails all three casts and gets kOther.
ShapeKind ClassifyByCasts(const Shape& shape) {
    if (dynamic_cast<const Cube*>(&shape)) return ShapeKind::kCube;
    if (dynamic_cast<const Square*>(&shape)) return ShapeKind::kSquare;
    if (dynamic_cast<const Round*>(&shape)) return ShapeKind::kRound;
    return ShapeKind::kOther;
}

TEST(KindsByTypeTest, EveryObjectGetsTheKindOfItsOwnDynamicType) {
    std::vector<std::unique_ptr<Shape>> shapes;
    shapes.push_back(std::make_unique<Square>());
    shapes.push_back(std::make_unique<Cube>());
    shapes.push_back(std::make_unique<Shape>());
    shapes.push_back(std::make_unique<Square>());
    shapes.push_back(std::make_unique<Round>());
    shapes.push_back(std::make_unique<Cube>());
    shapes.push_back(std::make_unique<Round>());
    shapes.push_back(std::make_unique<Shape>());

    KindsByType<Shape, ShapeKind> kinds;
    // In the second pass each type has been met before, so remembered answers are checked too. A
    // Square comes before the first Cube in the list, which would expose a Cube taking over
    // Square's kind.
    for (int pass = 0; pass < 2; ++pass)
        for (const auto& shape : shapes)
            EXPECT_EQ(kinds.Of(*shape, ClassifyByCasts), ClassifyByCasts(*shape)) << "pass " << pass;
}

TEST(KindsByTypeTest, ATypeIsClassifiedOnlyTheFirstTimeItIsMet) {
    const Round round, otherRound;
    const Square square;
    const Cube cube;
    const std::vector<const Shape*> met{&round, &square, &otherRound, &cube, &square};
    std::vector<const Shape*> classified;
    KindsByType<Shape, ShapeKind> kinds;
    for (const Shape* shape : met)
        kinds.Of(*shape, [&classified](const Shape& asked) {
            classified.push_back(&asked);
            return ClassifyByCasts(asked);
        });
    // Addresses are compared, so this also fixes which object was classified. otherRound and the
    // second visit to square must not reach the classifier, leaving three calls for five lookups.
    const std::vector<const Shape*> expected{&round, &square, &cube};
    EXPECT_EQ(classified, expected);
}

}  // namespace
}  // namespace kinds_by_type
}  // namespace ossar::test

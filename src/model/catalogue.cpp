// The designs and levels of the game.
#include "catalogue.h"

#include <stdexcept>
#include <string>

namespace vardello {

namespace {

// Holds the levels as one constant table of names, board sizes and layout strings, and turns it
// into a map of grid factories. makeWireframes walks the table and wraps each layout in a
// function, so the text becomes a grid only when a caller runs that function. The map from design
// to picture folder is written out by hand beside it. The design name links the two maps: each
// design in the table has a folder entry under exactly the same spelling.
struct BoardSize {
    int colCt;
    int rowCt;
};

// The names read rows×columns but the values start with the columns: size2x3 is {3, 2}, three
// columns by two rows. Swapped values would keep the cell count and change the shape of the board.
constexpr BoardSize size2x3{3, 2};
constexpr BoardSize size3x4{4, 3};
constexpr BoardSize size4x4{4, 4};
constexpr BoardSize size5x5{5, 5};

// One design on one level. A design returns with another layout on other levels, as "4×4 quilt"
// does on Levels 1 to 9, so the layout belongs to the pair and not to the design. Plain pointers
// are enough because both point at string literals, which live as long as the program.
struct Board {
    const char* design;
    const char* layout;
};

// The size holds for all boards of the level, and each layout carries one number per cell: six for
// size2x3, sixteen for size4x4, groups in brackets included.
struct Level {
    const char* name;
    BoardSize size;
    std::vector<Board> boards;
};

// Level and design names give sizes as rows×columns; Parse takes columns first.
const std::vector<Level>& levels() {
    // Built once, on the first call. A v group takes its second number from the cell below, out of
    // reading order: the Level 1 quilt has the rows 5 6 7 8 and 9 7 6 10, and Level 4 joins the 6
    // to the 7 under it as (v 6 7), so the lower row then lists only 9 6 10. Numbers may repeat
    // within a layout, and each layout ends with its single x entry.
    static const std::vector<Level> table = {
        {"Intro A (2×3)",
         size2x3,
         {{"2×3 intro", "1 2 3 4 5 (x 6)"}, {"2×3 ring", "1 2 3 4 5 (x 6)"}}},
        {"Intro B (3×4)",
         size3x4,
         {{"3×4 ring", "1 2 2 3 4 5 5 6 7 8 8 (x 9)"},
          {"3×4 intro", "1 2 3 4 5 6 7 8 9 10 11 (x 12)"}}},
        {"Intro C (3×4)",
         size3x4,
         {{"3×4 ring", "1 2 2 3 4 (f 5) 5 6 7 8 8 (x 9)"},
          {"3×4 intro", "1 2 3 4 5 (f 6) 7 8 9 10 11 (x 12)"}}},
        {"Intro D (3×4)",
         size3x4,
         {{"3×4 ring", "1 (h 2 2) 3 4 5 5 6 7 8 8 (x 9)"},
          {"3×4 intro", "1 (h 2 3) 4 5 6 7 8 9 10 11 (x 12)"}}},
        {"Intro E (3×4)",
         size3x4,
         {{"3×4 ring", "1 2 2 3 4 (h 5 5) 6 7 8 8 (x 9)"},
          {"3×4 intro", "1 2 3 4 5 (h 6 7) 8 9 10 11 (x 12)"}}},
        {"Level 1 (4×4)",
         size4x4,
         {{"4×4 quilt", "1 2 3 4 5 6 7 8 9 7 6 10 11 12 13 (x 14)"},
          {"4×4 bullseye", "1 2 2 3 4 5 6 7 4 8 9 7 10 11 11 (x 12)"},
          {"4×4 plus-sign", "1 2 3 4 5 6 7 8 9 10 11 12 4 13 14 (x 1)"}}},
        {"Level 2 (4×4)",
         size4x4,
         {{"4×4 quilt", "1 2 3 4 5 (f 6) 7 8 9 7 6 10 11 12 13 (x 14)"},
          {"4×4 bullseye", "1 2 2 3 4 (f 5) 6 7 4 8 9 7 10 11 11 (x 12)"},
          {"4×4 plus-sign", "1 2 3 4 5 (f 6) 7 8 9 10 11 12 4 13 14 (x 1)"}}},
        {"Level 3 (4×4)",
         size4x4,
         {{"4×4 quilt", "1 2 3 4 5 6 (h 7 8) 9 7 6 10 11 12 13 (x 14)"},
          {"4×4 bullseye", "1 2 2 3 4 5 (h 6 7) 4 8 9 7 10 11 11 (x 12)"},
          {"4×4 plus-sign", "1 2 3 4 5 6 (h 7 8) 9 10 11 12 4 13 14 (x 1)"}}},
        {"Level 4 (4×4)",
         size4x4,
         {{"4×4 quilt", "1 2 3 4 5 (v 6 7) 7 8 9 6 10 11 12 13 (x 14)"},
          {"4×4 bullseye", "1 2 2 3 4 (v 5 8) 6 7 4 9 7 10 11 11 (x 12)"},
          {"4×4 plus-sign", "1 2 3 4 5 (v 6 10) 7 8 9 11 12 4 13 14 (x 1)"}}},
        {"Level 5 (4×4)",
         size4x4,
         {{"4×4 quilt", "1 (v 2 6) 3 4 5 (f 7) 8 9 7 6 10 11 12 13 (x 14)"},
          {"4×4 bullseye", "1 (v 2 5) 2 3 4 (f 6) 7 4 8 9 7 10 11 11 (x 12)"},
          {"4×4 plus-sign", "1 (v 2 6) 3 4 5 (f 7) 8 9 10 11 12 4 13 14 (x 1)"}}},
        {"Level 6 (4×4)",
         size4x4,
         {{"4×4 quilt", "1 (h 2 3) 4 (v 5 9) 6 7 8 7 6 10 11 (h 12 13) (x 14)"},
          {"4×4 bullseye", "1 (h 2 2) 3 (v 4 4) 5 6 7 8 9 7 10 (h 11 11) (x 12)"},
          {"4×4 plus-sign", "1 (h 2 3) 4 (v 5 9) 6 7 8 10 11 12 4 (h 13 14) (x 1)"}}},
        {"Level 7 (4×4)",
         size4x4,
         {{"4×4 quilt", "1 (h 2 3) (v 4 8) 5 6 7 (v 9 11) 7 6 10 (h 12 13) (x 14)"},
          {"4×4 bullseye", "1 (h 2 2) (v 3 7) 4 5 6 (v 4 10) 8 9 7 (h 11 11) (x 12)"},
          {"4×4 plus-sign", "1 (h 2 3) (v 4 8) 5 6 7 (v 9 4) 10 11 12 (h 13 14) (x 1)"}}},
        {"Level 8 (4×4)",
         size4x4,
         {{"4×4 quilt", "1 (v 2 6) 3 4 5 7 8 9 7 (v 6 13) 10 11 12 (x 14)"},
          {"4×4 bullseye", "1 (v 2 5) 2 3 4 6 7 4 8 (v 9 11) 7 10 11 (x 12)"},
          {"4×4 plus-sign", "1 (v 2 6) 3 4 5 7 8 9 10 (v 11 14) 12 4 13 (x 1)"}}},
        {"Level 9 (4×4)",
         size4x4,
         {{"4×4 quilt", "1 2 3 4 5 6 (h 7 8) (h 9 7) 6 10 11 12 13 (x 14)"},
          {"4×4 bullseye", "1 2 2 3 4 5 (h 6 7) (h 4 8) 9 7 10 11 11 (x 12)"},
          {"4×4 plus-sign", "1 2 3 4 5 6 (h 7 8) (h 9 10) 11 12 4 13 14 (x 1)"}}},
        {"Level 10 (5×5)",
         size5x5,
         {{"5×5 bullseye",
           "1 2 2 2 3 4 (f 5) 6 7 8 (h 4 9) 10 11 8 4 12 (v 13 16) (f 14) 8 15 16 16 (x 17)"},
          {"5×5 grid #1", "1 2 3 4 5 6 (f 7) 8 9 10 (h 11 12) 13 14 15 16 17 (v 18 22) (f 7) 19 "
                          "20 21 23 (x 24)"},
          {"5×5 grid #2", "1 2 3 4 5 6 (f 7) 8 9 10 (h 11 12) 13 14 15 16 9 (v 17 22) (f 18) 19 "
                          "20 21 23 (x 24)"}}},
        {"Level 11 (5×5)",
         size5x5,
         {{"5×5 bullseye",
           "1 2 2 2 3 (h 4 5) 6 7 8 4 9 (f 10) 11 8 4 12 13 (h 14 8) 15 16 16 16 (x 17)"},
          {"5×5 grid #1", "1 2 3 4 5 (h 6 7) 8 9 10 11 12 (f 13) 14 15 16 17 18 (h 7 19) 20 21 "
                          "22 23 (x 24)"},
          {"5×5 grid #2", "1 2 3 4 5 (h 6 7) 8 9 10 11 12 (f 13) 14 15 16 9 17 (h 18 19) 20 21 "
                          "22 23 (x 24)"}}},
        {"Level 12 (5×5)",
         size5x5,
         {{"5×5 bullseye",
           "1 2 2 2 3 (h 4 5 6) 7 8 4 9 (f 10) 11 8 4 12 (h 13 14 8) 15 16 16 16 (x 17)"},
          {"5×5 grid #1", "1 2 3 4 5 (h 6 7 8) 9 10 11 12 (f 13) 14 15 16 17 (h 18 7 19) 20 21 "
                          "22 23 (x 24)"},
          {"5×5 grid #2", "1 2 3 4 5 (h 6 7 8) 9 10 11 12 (f 13) 14 15 16 9 (h 17 18 19) 20 21 "
                          "22 23 (x 24)"}}},
    };
    return table;
}

} // namespace

// The folders cannot be computed from the design names: "intro" becomes practice, "grid #1"
// becomes grid1, and the × of the key is a plain letter x in the folder. A design added to
// levels() needs an entry here under the same key, × included.
DesignFolders makeDesignFolders() {
    DesignFolders folders;
    folders.insert("2×3 ring", "design-ring-2x3");
    folders.insert("2×3 intro", "design-practice-2x3");
    folders.insert("3×4 intro", "design-practice-3x4");
    folders.insert("3×4 ring", "design-ring-3x4");
    folders.insert("4×4 quilt", "design-quilt-4x4");
    folders.insert("4×4 bullseye", "design-bullseye-4x4");
    folders.insert("4×4 plus-sign", "design-plussign-4x4");
    folders.insert("5×5 bullseye", "design-bullseye-5x5");
    folders.insert("5×5 grid #1", "design-grid1-5x5");
    folders.insert("5×5 grid #2", "design-grid2-5x5");
    return folders;
}

// Nothing is parsed here: a layout that Grid::Parse refuses shows up when its factory is called,
// not while this map is built.
Wireframes makeWireframes() {
    Wireframes wireframes;
    for (const Level& level : levels()) {
        OrderedMap<GridFactory> designs;
        for (const Board& board : level.boards) {
            // The factory runs after this loop has ended, so it captures its own copies of the
            // size and the text.
            const BoardSize size = level.size;
            const std::string layout = board.layout;
            designs.insert(board.design, [size, layout] {
                std::shared_ptr<Grid> grid = Grid::Parse(size.colCt, size.rowCt, layout);
                // The layouts are fixed text, so a null grid means a mistake in the table; the
                // message carries the layout to find it by.
                if (!grid) {
                    throw std::logic_error("built-in layout does not parse: " + layout);
                }
                return grid;
            });
        }
        wireframes.insert(level.name, std::move(designs));
    }
    return wireframes;
}

} // namespace vardello

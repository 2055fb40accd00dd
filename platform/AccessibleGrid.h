#pragma once

#include <functional>
#include <string>
#include <vector>

class TGraphicControl;

// Graphic controls that assistive technology presents as one table, which a screen reader walks
// by row and by column. The table stands among the form's painted controls where its first cell
// was created.
struct TAccessibleGrid {
    std::string Name;
    int Rows = 0;
    int Columns = 0;
    std::vector<TGraphicControl*> Cells;  // row by row: Cells[(row - 1) * Columns + column - 1]
    // A cell's name, rows and columns counted from 1. Asked only while assistive technology runs,
    // and again after every change of the cell's look, so the name may say what the cell shows.
    std::function<std::string(int row, int column)> CellName;
};

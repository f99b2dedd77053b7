#pragma once
// The RACI matrix as a ";"-separated text for spreadsheets: a header of the performers, one
// line per activity with its letters and remarks.

#include <span>
#include <string>
#include <string_view>

#include "core/model/model.hpp"

namespace morvandel {

// "Activiteit;Type", the performers' names, "Opmerkingen"; then per activity its name, its
// type label, a letter or nothing per performer and its remarks over these performers. Names
// are quoted as the impact report quotes its fields (quote_csv_field), so a name a
// spreadsheet would run as a formula stays text. Line feeds only, no byte-order mark.
std::string write_raci_csv(const Model& model, std::span<const Id> rows, std::span<const Id> columns);

// The file name the save dialog proposes: "RACI {}.csv" with the model name made safe as a
// file name stem.
std::string raci_export_file_name(std::string_view model_name);

}  // namespace morvandel

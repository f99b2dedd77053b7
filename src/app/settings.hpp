#pragma once
// The settings kept between runs, stored as one JSON record under "instellingen-v2" in the
// per-user store.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/templates.hpp"
#include "core/model/types.hpp"
#include "core/result.hpp"
#include "platform/app_hooks.hpp"
#include "ui/dock/dock_layout.hpp"

namespace morvandel {

inline constexpr std::string_view kSettingsKey = "instellingen-v2";

struct Settings {
    DockLayout dock;
    bool show_type_names = false;
    bool snap_to_grid = true;
    Routing default_routing = Routing::Straight;
    std::vector<Template> templates;
    std::optional<std::filesystem::path> export_dir;
    friend bool operator==(const Settings&, const Settings&) = default;
};

// The whole record, or a refusal; nothing partial. `dock`, `show_type_names`, `snap_to_grid`
// and `default_routing` are required; fields may stand in any order; unknown fields are passed
// over when well-formed; a field twice, an unknown variant name, nesting deeper than 128 or
// anything but blanks after the record refuses it.
Result<Settings> read_settings_stored(std::string_view text);

// Every field in declared order. An export folder whose path is not valid UTF-8 cannot be
// stored as text and is written as none, so the rest of the record still reaches the store.
std::string write_settings_stored(const Settings& settings);

// The status text when the stored record could not be read, or was refused and could not be
// kept aside either, so that no settings are saved in this run; `folder` is the store's.
std::string settings_not_kept_text(std::string_view folder);

// The status text of a trouble with the store, naming its folder.
std::string store_trouble_text(const StoreTrouble& trouble);

}  // namespace morvandel

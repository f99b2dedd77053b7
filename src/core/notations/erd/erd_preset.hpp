#pragma once
// The cardinality a new ERD relation starts with: the payload of the canvas's relation tool
// and of the quick buttons of the properties pane.

#include <cstdint>

namespace morvandel {

enum class ErdCardinalityPreset : std::uint8_t { OneToOne, OneToMany, ManyToMany };

}  // namespace morvandel

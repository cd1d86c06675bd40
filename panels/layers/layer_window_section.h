// The section of the settings file that the layer window and its custom layer presets keep their
// settings in.
#pragma once

namespace tavu {

inline constexpr const char* kLayerWindowSection = "LayerWindow";

}  // namespace tavu

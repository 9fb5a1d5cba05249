#pragma once
// The moustache: the plain single-target visualiser.
#include "pet/view/customization/visualizers/prefab_customization_visualizer.h"

namespace Game::Mooble::View::Customization::Visualizers::Concrete {

class MustacheVisualiser : public PrefabCustomizationVisualizer {
  public:
    Reference PrefabReference() const override;
};

}  // namespace Game::Mooble::View::Customization::Visualizers::Concrete

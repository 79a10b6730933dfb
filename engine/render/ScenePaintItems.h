#pragma once
// Stand-ins for the 3D places: there is no real 3D drawing, so every sprite
// renderer and mesh renderer that a scene camera sees is drawn flat at the
// screen rectangle it covers (a sprite as its picture, a mesh as its main
// texture or a tinted box labelled with its name), far ones first, cameras
// by depth. Cameras that show the UI are left out; the UI draws itself.
#include <vector>

#include "engine/render/PaintItem.h"

namespace engine {

class Application;

class ScenePaintItems {
public:
    static std::vector<PaintItem> Build(Application& app);
};

}  // namespace engine

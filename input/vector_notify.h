// Notices that an object of a vector layer changed, sent through the input controller of the
// document window where the change was made.
#pragma once

namespace tavu {

class CMangaEvent;
class CMangaLayer;
class CMangaVector;

// A vector object was added, moved, rotated or centred (object may be null).
void NotifyVectorLayerChanged(CMangaEvent* controller, CMangaLayer* layer, CMangaVector* object);
// A brush stroke was added as a vector object.
void NotifyVectorObjectChanged(CMangaEvent* controller, CMangaLayer* layer, CMangaVector* object);

}  // namespace tavu

// The hidden form that holds the pictures of the tool palette's icons and of the snap window's
// buttons. It is created at start and never shown; the windows copy the pixels out of its pictures.
#pragma once

#include "platform/forms_form.h"

namespace platform {
class TImage;
}

namespace tavu {

class TFormResource : public platform::TForm {
public:
    TFormResource();
    ~TFormResource() override;
    // The picture of that name, or null.
    platform::TImage* Picture(const char* name) const;
};

extern TFormResource* FormResource;

}  // namespace tavu

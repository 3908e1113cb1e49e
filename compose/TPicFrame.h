#pragma once
// The photo-frame window: a frame from the installed and the user's "frame" folders, sized to the
// picture or kept in proportion, drawn over the picture or cropping the picture to the frame.

#include "compose/TemplateForm.h"

class TPicFrame : public TemplateForm {
    Q_OBJECT
public:
    explicit TPicFrame(QWidget* parent);
};

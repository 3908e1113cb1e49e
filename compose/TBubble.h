#pragma once
// The speech-bubble window: a bubble from the "bubble" folders, always in proportion, drawn over
// the picture. It places the artwork only; the text goes in with the text tool.

#include "compose/TemplateForm.h"

class TBubble : public TemplateForm {
    Q_OBJECT
public:
    explicit TBubble(QWidget* parent);
};

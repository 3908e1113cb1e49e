#pragma once
// The window tables of the UI tests: each row opens its tool window on a picture window, set up as
// its command sets it up.

#include <functional>
#include <memory>

#include <QDialog>

#include "effects/TLiteningForm.h"

class QWidget;
class TMDIChild;

using OpenToolWindow = std::function<std::unique_ptr<QDialog>(QWidget* owner, TMDIChild* child)>;

template <class Form>
OpenToolWindow WindowSetUp()
{
    return [](QWidget* owner, TMDIChild* child) {
        auto form = std::make_unique<Form>(owner);
        form->Setup(child);
        return std::unique_ptr<QDialog>(std::move(form));
    };
}

// The lighting-effect window prepared for one kind: its first use.
inline OpenToolWindow LightingWindow(int kind)
{
    return [kind](QWidget* owner, TMDIChild* child) {
        auto form = std::make_unique<TLiteningForm>(owner);
        form->Prepare(child, static_cast<EffectKind>(kind));
        return std::unique_ptr<QDialog>(std::move(form));
    };
}

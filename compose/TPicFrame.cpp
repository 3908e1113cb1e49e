/*
 * Gives the shared template window its photo-frame texts, "frame" folder and operation key, with
 * bubble off.
 */
#include "compose/TPicFrame.h"

TPicFrame::TPicFrame(QWidget* parent)
    : TemplateForm(parent, Texts{tr("写真枠"), QStringLiteral("frame"), tr("枠画像読込中．．．"),
                                 tr("枠画像が存在しないので本機能はご利用いただけません"), tr("写真枠作成"),
                                 tr("写真枠が小さくなりすぎるため作成できません。"), "frame", false})
{
}

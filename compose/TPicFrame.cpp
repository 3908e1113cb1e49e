#include "compose/TPicFrame.h"

TPicFrame::TPicFrame(QWidget* parent)
    : TemplateForm(parent, Texts{QStringLiteral("写真枠"), QStringLiteral("frame"), QStringLiteral("枠画像読込中．．．"),
                                 QStringLiteral("枠画像が存在しないので本機能はご利用いただけません"),
                                 QStringLiteral("写真枠作成"),
                                 QStringLiteral("写真枠が小さくなりすぎるため作成できません。"), "frame", false})
{
}

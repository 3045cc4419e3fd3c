/*
 * Tests the start code and then the end code with QTime and compares the two only when both are
 * valid, so the first failed test decides the result.
 */
#include "config/PlaceCheck.h"

#include "config/SettingStruct.h"

#include <QTime>

PlaceProblem placeProblem(const SettingStructItem &item)
{
    if (!QTime::isValid(item.StartHour, item.StartMinute, item.StartSeconds))
        return PlaceProblem::StartOutOfRange;
    if (!QTime::isValid(item.EndHour, item.EndMinute, item.EndSeconds))
        return PlaceProblem::EndOutOfRange;
    const QTime start(item.StartHour, item.StartMinute, item.StartSeconds);
    const QTime end(item.EndHour, item.EndMinute, item.EndSeconds);
    return start < end ? PlaceProblem::None : PlaceProblem::StartNotBeforeEnd;
}

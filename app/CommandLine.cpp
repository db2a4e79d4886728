/*
 * Finds switches by substring search in the lower-cased parameters, so "-direct" and "/DIRECT"
 * both count.
 */
#include "app/CommandLine.h"

#include "vcl/SysUtils.h"

bool directStart = false;
bool closeByStop = false;
bool swDebug = false;

std::vector<AnsiString> programParams() {
    std::vector<AnsiString> params;
    // ParamCount leaves out parameter 0, hence the <=.
    for (int i = 0; i <= ParamCount(); ++i) params.push_back(ParamStr(i));
    return params;
}

ModeSwitches scanModeSwitches(const std::vector<AnsiString>& params) {
    ModeSwitches m;
    for (const AnsiString& param : params) {
        AnsiString p = param.LowerCase();
        if (p.Pos("direct")) {
            m.directStart = true;
            m.closeByStop = true;
        } else if (p.Pos("closebystop")) {
            m.closeByStop = true;
        } else if (p.Pos("swdebug")) {
            m.swDebug = true;
        }
    }
    // Done after the loop so that the order of parameters does not matter: "swdebug direct" ends
    // with directStart and swDebug true and closeByStop false.
    if (m.swDebug) m.closeByStop = false;
    return m;
}

bool hasSwitch(const std::vector<AnsiString>& params, const char* lowerSwitch) {
    for (const AnsiString& param : params)
        if (param.LowerCase().Pos(lowerSwitch)) return true;
    return false;
}

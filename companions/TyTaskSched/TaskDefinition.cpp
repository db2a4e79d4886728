// TaskDefinition.cpp - the restart task's XML definition.
#include "companions/TyTaskSched/TaskDefinition.h"

namespace tasksched {
namespace {

// Looks at each source character once, so the ampersand of an inserted entity is not escaped
// again: "R&D" becomes "R&amp;D". Quotes pass through unchanged, which is valid only because the
// result is placed between tags and not inside an attribute.
std::wstring escaped(const wchar_t* text) {
    std::wstring result;
    for (; *text; ++text) {
        switch (*text) {
            case L'&':
                result += L"&amp;";
                break;
            case L'<':
                result += L"&lt;";
                break;
            case L'>':
                result += L"&gt;";
                break;
            default:
                result += *text;
        }
    }
    return result;
}

}  // namespace

// The settings are spelled out because the Task Scheduler's defaults differ: it would not start
// the task on batteries, would stop it after three days and would run it at a lower priority. PT0S
// means no time limit. The Context of the actions must equal the id of the principal, which ties
// the program to its run level.
std::wstring taskXml(const wchar_t* program, const wchar_t* arguments) {
    return L"<Task version=\"1.2\" xmlns=\"http://schemas.microsoft.com/windows/2004/02/mit/task\">\n"
           L"  <Triggers>\n"
           L"    <LogonTrigger>\n"
           L"      <Enabled>true</Enabled>\n"
           L"    </LogonTrigger>\n"
           L"  </Triggers>\n"
           L"  <Principals>\n"
           L"    <Principal id=\"Author\">\n"
           L"      <LogonType>InteractiveToken</LogonType>\n"
           L"      <RunLevel>HighestAvailable</RunLevel>\n"
           L"    </Principal>\n"
           L"  </Principals>\n"
           L"  <Settings>\n"
           L"    <DisallowStartIfOnBatteries>false</DisallowStartIfOnBatteries>\n"
           L"    <StopIfGoingOnBatteries>false</StopIfGoingOnBatteries>\n"
           L"    <ExecutionTimeLimit>PT0S</ExecutionTimeLimit>\n"
           L"    <Priority>4</Priority>\n"
           L"  </Settings>\n"
           L"  <Actions Context=\"Author\">\n"
           L"    <Exec>\n"
           L"      <Command>" +
           escaped(program) +
           L"</Command>\n"
           L"      <Arguments>" +
           escaped(arguments) +
           L"</Arguments>\n"
           L"    </Exec>\n"
           L"  </Actions>\n"
           L"</Task>\n";
}

}  // namespace tasksched

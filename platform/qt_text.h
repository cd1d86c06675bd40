// The edge between the program's Shift-JIS text and the toolkit's strings. Only platform/ includes this.
#pragma once

#include <QString>
#include <string>

namespace platform {

QString ToQString(const std::string& sjis);
std::string FromQString(const QString& text);
// Converts and answers false when some character has no Shift-JIS form (names the user picked must
// then be refused, never changed into another name).
bool FromQStringExact(const QString& text, std::string& sjis);

// Caption text without its access-key marks: "&&" is a literal "&", "&x" shows "x".
QString StripAccelerators(const QString& caption);

}  // namespace platform

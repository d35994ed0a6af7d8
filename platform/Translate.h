// The program's texts in the user's language. Tr(context, text) answers the translation of a
// text written in English in the code, or the text itself where there is none (the C and English
// locales, a language without a translation, tests). Its two arguments are literals, so that the
// translation tools find every text.
#pragma once

#include <functional>
#include <initializer_list>
#include <string>

using TTranslator = std::function<std::string(const char* context, const char* text)>;

// The desktop installs its translator once, before any text is shown.
void SetTranslator(TTranslator translator);
std::string Tr(const char* context, const char* text);
// Whether the texts are translated: a translator is installed.
bool Translated();
// The text with %1, %2, ... replaced by the arguments, wherever a translation moves them.
std::string TrArg(const std::string& text, std::initializer_list<std::string> arguments);
// Marks a text for translation where it is kept in English (the indicator shows it in its own
// character set) and translated only where it is shown elsewhere, by Tr on the same context.
constexpr const char* TrNoop(const char*, const char* text) {
    return text;
}

// The translator of the run, identity until the desktop installs one.
#include "platform/Translate.h"

namespace {

TTranslator& Installed() {
    static TTranslator translator;
    return translator;
}

} // namespace

void SetTranslator(TTranslator translator) {
    Installed() = std::move(translator);
}

std::string Tr(const char* context, const char* text) {
    return Installed() ? Installed()(context, text) : std::string(text);
}

bool Translated() {
    return static_cast<bool>(Installed());
}

std::string TrArg(const std::string& text, std::initializer_list<std::string> arguments) {
    // Each place once, left to right, so that an argument holding "%2" stays as it is.
    std::string result;
    for (std::size_t at = 0; at < text.size(); ++at) {
        const std::size_t number = at + 1 < text.size() ? text[at + 1] - '1' : arguments.size();
        if (text[at] == '%' && number < arguments.size()) {
            result += *(arguments.begin() + number);
            ++at;
        } else {
            result += text[at];
        }
    }
    return result;
}

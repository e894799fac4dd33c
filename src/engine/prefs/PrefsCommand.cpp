// The `prefs` command line: lets a player or tester list, read, change and
// delete stored progress by hand (`hardcover prefs set TotalCoins_VoskGame 5000`).
#include "engine/prefs/PrefsCommand.h"

#include <charconv>
#include <cstdio>

namespace engine {

namespace {

// Runs one prefs subcommand against the store it is given and returns an exit code: 0 for success,
// 1 when a key is not set or a write fails, 2 for wrong usage. RunPrefsCommand picks the command
// and handles all but set, which goes to RunSet. There ParseInt decides whether a value is stored
// as an integer or a string. Values are printed through FormatPrefValue, so the two kinds can be
// told apart on screen.
constexpr const char* kUsage =
    "usage: hardcover prefs <command>\n"
    "  list                        show every key with its value; strings are in quotes\n"
    "  get KEY                     show the value of KEY\n"
    "  set [--string] KEY VALUE    store VALUE under KEY: a whole number that fits in 32 bits\n"
    "                              is stored as an integer, anything else as a string;\n"
    "                              --string stores it as a string in any case\n"
    "  delete KEY                  remove KEY\n"
    "  help                        show this text\n"
    "Keys are case-sensitive. Put -- before a KEY or VALUE that is itself \"--string\".\n";

int Usage(std::ostream& err, const std::string& problem) {
    err << "hardcover prefs: " << problem << "\n" << kUsage;
    return 2;
}

// The whole text must be a number that fits in an int. "12a" leaves ptr short of the end, "+5"
// does not parse and "2147483648" overflows, so RunSet stores all three as strings. "007" does
// parse, and becomes 7.
std::optional<int> ParseInt(const std::string& text) {
    int value = 0;
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, value);
    if (text.empty() || ec != std::errc() || ptr != end) return std::nullopt;
    return value;
}

const char* KindName(const PrefValue& value) {
    return std::holds_alternative<int>(value) ? "an integer" : "a string";
}

int RunSet(const std::vector<std::string>& args, PrefStore& store, std::ostream& out,
           std::ostream& err) {
    bool forceString = false;
    bool optionsEnded = false;
    std::vector<std::string> words;
    // Starts at 1 because args[0] is the word "set". Options may stand before, between or after
    // the words until "--" ends them; "set -- K --string" stores the text "--string" under K.
    for (size_t i = 1; i < args.size(); ++i) {
        if (!optionsEnded && args[i] == "--string") {
            forceString = true;
        } else if (!optionsEnded && args[i] == "--") {
            optionsEnded = true;
        } else {
            words.push_back(args[i]);
        }
    }
    // Must come before words[0] and words[1] are read.
    if (words.size() != 2) return Usage(err, "set takes a KEY and a VALUE");
    const std::string& key = words[0];
    const std::string& text = words[1];

    const std::optional<int> number = forceString ? std::nullopt : ParseInt(text);
    const PrefValue value = number ? PrefValue(*number) : PrefValue(text);
    // Read before the write, which replaces the old value and its kind.
    const std::optional<PrefValue> before = store.Get(key);
    const bool saved = number ? store.SetInt(key, *number) : store.SetString(key, text);
    if (!saved) {
        err << "hardcover prefs: could not save " << key << " (see the log for the reason)\n";
        return 1;
    }
    out << key << " = " << FormatPrefValue(value) << "\n";
    // The game reads a key of the other kind as missing, so say so.
    if (before && before->index() != value.index()) {
        // Only a note: the value is already saved and the exit code stays 0. The --string hint
        // appears only when the new value became an integer.
        err << "note: " << key << " held " << KindName(*before) << " and now holds "
            << KindName(value) << (number ? "; use --string to store a string" : "") << "\n";
    }
    return 0;
}

}  // namespace

// Integers print bare and strings in quotes, so 5 and "5" differ. Quotes, backslashes and control
// characters are escaped, which keeps each value on one line.
std::string FormatPrefValue(const PrefValue& value) {
    if (const int* number = std::get_if<int>(&value)) return std::to_string(*number);
    const std::string& text = std::get<std::string>(value);
    std::string quoted = "\"";
    for (const char c : text) {
        // Unsigned, so that bytes of UTF-8 text from 0x80 up are not seen as negative, and thus
        // below 0x20, in the control character test.
        const auto byte = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            quoted += '\\';
            quoted += c;
        } else if (c == '\n') {
            quoted += "\\n";
        } else if (c == '\t') {
            quoted += "\\t";
        } else if (byte < 0x20 || byte == 0x7f) {
            // The escape takes four characters and a terminator, as in \x1b, so eight bytes are
            // enough.
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\x%02x", byte);
            quoted += escaped;
        } else {
            quoted += c;
        }
    }
    quoted += '"';
    return quoted;
}

int RunPrefsCommand(const std::vector<std::string>& args, PrefStore& store, std::ostream& out,
                    std::ostream& err) {
    if (args.empty()) return Usage(err, "no command given");
    const std::string& command = args[0];

    if (command == "help" || command == "--help" || command == "-h") {
        out << kUsage;
        return 0;
    }
    if (command == "list") {
        if (args.size() != 1) return Usage(err, "list takes no arguments");
        for (const auto& [key, value] : store.All())
            out << key << " = " << FormatPrefValue(value) << "\n";
        return 0;
    }
    if (command == "get") {
        if (args.size() != 2) return Usage(err, "get takes one KEY");
        // Get tells a missing key from a stored 0 or empty string, which the getters with defaults
        // cannot.
        const std::optional<PrefValue> value = store.Get(args[1]);
        if (!value) {
            err << "hardcover prefs: " << args[1] << " is not set\n";
            return 1;
        }
        out << FormatPrefValue(*value) << "\n";
        return 0;
    }
    if (command == "set") return RunSet(args, store, out, err);
    if (command == "delete") {
        if (args.size() != 2) return Usage(err, "delete takes one KEY");
        // Asked first because DeleteKey may report success for a key that was never there, as the
        // in-memory store does.
        if (!store.HasKey(args[1])) {
            err << "hardcover prefs: " << args[1] << " is not set\n";
            return 1;
        }
        if (!store.DeleteKey(args[1])) {
            err << "hardcover prefs: could not delete " << args[1]
                << " (see the log for the reason)\n";
            return 1;
        }
        out << "deleted " << args[1] << "\n";
        return 0;
    }
    return Usage(err, "unknown command \"" + command + "\"");
}

}  // namespace engine

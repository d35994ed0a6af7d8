// The messages marshalled in one pass hold, byte for byte, what libdbus makes of the same
// arguments appended one by one: the notices the applet sends and its accessible value changes.
#include <gtest/gtest.h>

#include <dbus/dbus.h>
#include <optional>
#include <string>

#include "platform/qt/BusWire.h"
#include "platform/qt/NotifyCall.h"
#include "platform/qt/QtAccessibleListeners.h"

namespace {

void Append(DBusMessageIter& into, int type, const void* value) {
    dbus_message_iter_append_basic(&into, type, value);
}

void AppendString(DBusMessageIter& into, const std::string& text) {
    const char* chars = text.c_str();
    Append(into, DBUS_TYPE_STRING, &chars);
}

template <typename T>
void AppendHint(DBusMessageIter& hints, const char* name, const char* type, T value) {
    DBusMessageIter entry, variant;
    dbus_message_iter_open_container(&hints, DBUS_TYPE_DICT_ENTRY, nullptr, &entry);
    AppendString(entry, name);
    dbus_message_iter_open_container(&entry, DBUS_TYPE_VARIANT, type, &variant);
    Append(variant, type[0], &value);
    dbus_message_iter_close_container(&entry, &variant);
    dbus_message_iter_close_container(&hints, &entry);
}

DBusMessage* AppendedNotify(const qtui::TNotifyArgs& args) {
    DBusMessage* call = dbus_message_new_method_call("org.freedesktop.Notifications",
                                                     "/org/freedesktop/Notifications",
                                                     "org.freedesktop.Notifications", "Notify");
    dbus_message_set_no_reply(call, true);
    DBusMessageIter top, actions, hints;
    dbus_message_iter_init_append(call, &top);
    AppendString(top, args.AppName);
    Append(top, DBUS_TYPE_UINT32, &args.ReplacesId);
    AppendString(top, args.Icon);
    AppendString(top, args.Summary);
    AppendString(top, args.Body);
    dbus_message_iter_open_container(&top, DBUS_TYPE_ARRAY, "s", &actions);
    dbus_message_iter_close_container(&top, &actions);
    dbus_message_iter_open_container(&top, DBUS_TYPE_ARRAY, "{sv}", &hints);
    AppendHint(hints, "x-canonical-private-synchronous", "s", args.Synchronous.c_str());
    if (args.Level >= 0)
        AppendHint(hints, "value", "i", dbus_int32_t(args.Level));
    dbus_message_iter_close_container(&top, &hints);
    Append(top, DBUS_TYPE_INT32, &args.Timeout);
    return call;
}

void AppendReference(DBusMessageIter& into, const char* sender, const char* path) {
    DBusMessageIter reference;
    dbus_message_iter_open_container(&into, DBUS_TYPE_STRUCT, nullptr, &reference);
    Append(reference, DBUS_TYPE_STRING, &sender);
    Append(reference, DBUS_TYPE_OBJECT_PATH, &path);
    dbus_message_iter_close_container(&into, &reference);
}

DBusMessage* AppendedValueChange(const std::string& sender, unsigned id) {
    const std::string path = "/org/a11y/atspi/accessible/" + std::to_string(id);
    DBusMessage* signal =
        dbus_message_new_signal(path.c_str(), "org.a11y.atspi.Event.Object", "PropertyChange");
    DBusMessageIter top, value;
    dbus_message_iter_init_append(signal, &top);
    AppendString(top, "accessible-value");
    const dbus_int32_t none = 0;
    Append(top, DBUS_TYPE_INT32, &none);
    Append(top, DBUS_TYPE_INT32, &none);
    dbus_message_iter_open_container(&top, DBUS_TYPE_VARIANT, "(so)", &value);
    AppendReference(value, sender.c_str(), path.c_str());
    dbus_message_iter_close_container(&top, &value);
    AppendReference(top, sender.c_str(), "/org/a11y/atspi/accessible/root");
    return signal;
}

// The message as it goes on the wire, numbered as the connection would number it.
std::string Wire(DBusMessage* message) {
    EXPECT_EQ(dbus_message_get_serial(message), 0u) << "the connection numbers a call";
    dbus_message_set_serial(message, 42);
    char* bytes = nullptr;
    int length = 0;
    EXPECT_TRUE(dbus_message_marshal(message, &bytes, &length));
    std::string wire(bytes, std::size_t(length));
    dbus_free(bytes);
    dbus_message_unref(message);
    return wire;
}

TEST(NotifyCall, HoldsWhatLibdbusAppends) {
    const qtui::TNotifyArgs cases[] = {
        {"Kestrelwave", 7, "audio-volume-medium", "Kestrelwave", "Volume 50", "kestrelwave", 50,
         1500},
        // No level: no "value" hint, and the hints' array of one entry.
        {"Kestrelwave", 1, "kestrelwave", "Kestrelwave", "Muted", "kestrelwave", -1, 1500},
        // Lengths that leave each following value at another alignment, and text not ASCII.
        {"K", 4294967295u, "", "Lautstärke", "Volume 100", "kw", 100, -1},
        {"Kestrelwave", 0, "audio-volume-muted", "Kestrelwave", "", "x", 0, 0},
        {"Kestrelwave", 12, "audio-volume-low", "Mélangeur — réglage", "Volume 3", "ab", 3, 1},
        // A first hint that leaves the second 4 bytes short of its 8.
        {"Kestrelwave", 2, "audio-volume-high", "Kestrelwave", "Volume 90", "kwave", 90, 1500},
    };
    for (const auto& args : cases) {
        SCOPED_TRACE(args.Summary + " / " + args.Body);
        const std::optional<std::string> ours = qtui::NotifyBytes(args, 42);
        ASSERT_TRUE(ours);
        EXPECT_EQ(*ours, Wire(AppendedNotify(args)));
    }
}

TEST(BusWire, AValueChangeHoldsWhatLibdbusAppends) {
    // Senders and paths of lengths that end the first struct at each place of 8, so that the
    // second is padded by 0 to 7 bytes (a path of 32 characters ends it at 89 bytes).
    for (const std::string sender : {":1.5", ":1.12345"})
        for (const unsigned id :
             {1u, 22u, 333u, 4444u, 12345u, 666666u, 7777777u, 88888888u, 4294967295u}) {
            SCOPED_TRACE(sender + " " + std::to_string(id));
            DBusMessage* ours = qtui::ValueChangeSignal(sender, id);
            ASSERT_NE(ours, nullptr);
            EXPECT_EQ(dbus_message_get_type(ours), DBUS_MESSAGE_TYPE_SIGNAL);
            EXPECT_EQ(Wire(ours), Wire(AppendedValueChange(sender, id)));
        }
}

TEST(NotifyCall, TakesTheTextLibdbusTakes) {
    // What the bus refuses ends the connection that wrote it: each text is refused where
    // libdbus's own check of the same bytes refuses it.
    const std::string texts[] = {"Volume 5",         "Lautstärke 5 %",
                                 "Volume \xff",      std::string("Vol\0ume", 7),
                                 "\xc0\x80",         // an overlong nul
                                 "\xed\xa0\x80",     // a surrogate
                                 "\xef\xbf\xbe",     // a noncharacter
                                 "\xf4\x8f\xbf\xbf", // the last code point
                                 "\xf4\x90\x80\x80", // past it
                                 "Volume \xe2\x82"}; // cut short
    for (const std::string& text : texts) {
        SCOPED_TRACE(::testing::PrintToString(text));
        qtui::TBusWire body;
        body.String(text);
        DBusMessage* checked = qtui::NoReplyMessage(
            {DBUS_MESSAGE_TYPE_METHOD_CALL, "/a", "a.b", "a.b", "C", "s"}, body);
        EXPECT_EQ(
            qtui::NotifyBytes(
                {"Kestrelwave", 1, "kestrelwave", "Kestrelwave", text, "kestrelwave", 5, 1500}, 1)
                .has_value(),
            checked != nullptr);
        if (checked)
            dbus_message_unref(checked);
    }
}

} // namespace

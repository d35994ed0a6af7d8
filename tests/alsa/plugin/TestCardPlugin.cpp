// Test equipment: an ALSA control device in user space, as an external control plugin, that
// presents a card with a stereo Master (a dB range and a switch), PCM, mono Bass and Treble,
// and a Synth volume with its switch. Its values live in a state file, so that another process
// can change them; a change of the file raises the events of the elements that changed, and a
// line "removed N" in it raises the removal of element N, as a card that loses a control does.
//
// Configured as:  ctl_type.NAME { lib "/path/libasound_module_ctl_NAME.so" }
//                 ctl.DEVICE { type NAME state "/path/to/state" }
#include <alsa/asoundlib.h>
#include <alsa/control_external.h>

#include <array>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <deque>
#include <fcntl.h>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/inotify.h>
#include <unistd.h>
#include <vector>

namespace {

// One control of the card. Its index in Elements is its identity throughout: the number in the
// state file, the key given to the library and the entry in the Pending queue.
struct TElement {
    const char* Name;
    int Type;
    // Channels, 1 or 2. Values has two places for a mono element as well, and they are kept equal.
    int Count;
    long Min, Max;
    bool DecibelScale;
};

// The order is part of the state file's format: a moved entry changes what the lines of the tests
// mean.
const std::array<TElement, 7> Elements = {{
    {"Master Playback Volume", SND_CTL_ELEM_TYPE_INTEGER, 2, 0, 100, true},
    {"Master Playback Switch", SND_CTL_ELEM_TYPE_BOOLEAN, 2, 0, 1, false},
    {"PCM Playback Volume", SND_CTL_ELEM_TYPE_INTEGER, 2, 0, 255, false},
    {"Bass Playback Volume", SND_CTL_ELEM_TYPE_INTEGER, 1, 0, 20, false},
    {"Treble Playback Volume", SND_CTL_ELEM_TYPE_INTEGER, 1, 0, 20, false},
    {"Synth Playback Volume", SND_CTL_ELEM_TYPE_INTEGER, 2, 0, 31, false},
    {"Synth Playback Switch", SND_CTL_ELEM_TYPE_BOOLEAN, 2, 0, 1, false},
}};

// Master: 0.5 dB a step from -50 dB, so 100 is 0 dB.
constexpr long MasterMinCentibels = -5000;
// In hundredths of a decibel: raw 80 is -5000 + 80 * 50 = -1000, that is -10 dB.
constexpr long MasterStepCentibels = 50;

using TValues = std::array<std::array<long, 2>, Elements.size()>;

// The state of one opening of the device. The entry point allocates it, the library carries it in
// private_data, and Close frees it together with the Ext inside it.
struct TCard {
    snd_ctl_ext_t Ext{};
    std::string StatePath;
    // The file's name without its folder, the form in which inotify reports it.
    std::string StateName;
    TValues Values{};
    std::deque<int> Pending; // elements whose change is yet to be read as an event, or, as -1 - N,
                             // whose removal is
    std::array<bool, Elements.size()> Removed{};
    // The inotify descriptor, which is also what the library's clients poll.
    int Notify = -1;
};

TValues Defaults() {
    TValues values{};
    values[0] = {80, 80};
    values[1] = {1, 1};
    values[2] = {200, 200};
    values[3] = {10, 10};
    values[4] = {10, 10};
    values[5] = {20, 20};
    values[6] = {1, 1};
    return values;
}

// Reads the state file over the defaults, so an element without a line gets its default value.
// Lines that do not parse or name no element are skipped. Returns false, with values untouched,
// when the file cannot be opened. Removals are noted only for a caller that passes `removed`.
bool Load(TCard& card, TValues& values, std::array<bool, Elements.size()>* removed = nullptr) {
    std::ifstream file(card.StatePath);
    if (!file)
        return false;
    values = Defaults();
    std::string line;
    while (std::getline(file, line)) {
        std::istringstream fields(line);
        if (line.rfind("removed ", 0) == 0) {
            std::string word;
            int index = -1;
            if (removed && fields >> word >> index && index >= 0 &&
                index < static_cast<int>(Elements.size()))
                (*removed)[index] = true;
            continue;
        }
        int index = -1;
        long first = 0, second = 0;
        if (fields >> index >> first && index >= 0 && index < static_cast<int>(Elements.size())) {
            // One number serves both channels: "3 10" reads as {10, 10}.
            if (!(fields >> second))
                second = first;
            values[index] = {first, second};
        }
    }
    return true;
}

// Writes the complete state beside the file and renames it into place, so another process sees the
// old state or the new one, never a part. The block closes the stream before the rename.
void Save(const TCard& card) {
    const std::string temp = card.StatePath + ".new";
    {
        std::ofstream file(temp, std::ios::trunc);
        for (std::size_t i = 0; i < Elements.size(); ++i)
            file << i << ' ' << card.Values[i][0] << ' ' << card.Values[i][1] << '\n';
    }
    std::rename(temp.c_str(), card.StatePath.c_str());
}

// Reads the file again after a change and queues the elements whose values differ.
void Refresh(TCard& card) {
    char buffer[4096];
    bool touched = false;
    // Reads until nothing is left, which the non-blocking descriptor reports as an error. Unread
    // events would keep the descriptor readable and wake the client again and again.
    for (ssize_t n; (n = ::read(card.Notify, buffer, sizeof buffer)) > 0;) {
        for (char* p = buffer; p < buffer + n;) {
            auto* event = reinterpret_cast<inotify_event*>(p);
            // The whole folder is watched, so other names turn up too, such as the temporary files
            // written before a rename.
            if (event->len && card.StateName == event->name)
                touched = true;
            // Records vary in size: each is followed by `len` bytes of name.
            p += sizeof(inotify_event) + event->len;
        }
    }
    TValues values;
    // Starts from the removals already known, so a removal is queued once however often the file
    // is read.
    std::array<bool, Elements.size()> removed = card.Removed;
    if (!touched || !Load(card, values, &removed))
        return;
    for (std::size_t i = 0; i < Elements.size(); ++i) {
        // A removal takes the place of a value event for the same element. Element 3 is queued as
        // -4, and element 0 as -1, which keeps it apart from a change of element 0.
        if (removed[i] && !card.Removed[i])
            card.Pending.push_back(-1 - static_cast<int>(i));
        else if (values[i] != card.Values[i])
            card.Pending.push_back(static_cast<int>(i));
    }
    // Taken over after the comparison, which needs the old values. The next Refresh compares with
    // these.
    card.Values = values;
    card.Removed = removed;
}

TCard& CardOf(snd_ctl_ext_t* ext) {
    return *static_cast<TCard*>(ext->private_data);
}

void Close(snd_ctl_ext_t* ext) {
    TCard* card = &CardOf(ext);
    if (card->Notify >= 0)
        ::close(card->Notify);
    delete card;
}

int Count(snd_ctl_ext_t*) {
    return static_cast<int>(Elements.size());
}

// Count and List describe the fixed table, whatever removals have been reported, so offsets run
// from 0 to Count - 1.
int List(snd_ctl_ext_t*, unsigned int offset, snd_ctl_elem_id_t* id) {
    snd_ctl_elem_id_set_interface(id, SND_CTL_ELEM_IFACE_MIXER);
    snd_ctl_elem_id_set_name(id, Elements[offset].Name);
    return 0;
}

// Turns a name into the index that the other callbacks get as their key. The name alone decides.
snd_ctl_ext_key_t Find(snd_ctl_ext_t*, const snd_ctl_elem_id_t* id) {
    const char* name = snd_ctl_elem_id_get_name(id);
    for (std::size_t i = 0; i < Elements.size(); ++i)
        if (std::strcmp(name, Elements[i].Name) == 0)
            return i;
    return SND_CTL_EXT_KEY_NOT_FOUND;
}

int Attribute(snd_ctl_ext_t*, snd_ctl_ext_key_t key, int* type, unsigned int* access,
              unsigned int* count) {
    const TElement& e = Elements[key];
    *type = e.Type;
    *access = SND_CTL_EXT_ACCESS_READWRITE;
    // These flags tell the library that the element has a decibel scale and that a callback, here
    // Tlv, supplies it.
    if (e.DecibelScale)
        *access |= SND_CTL_EXT_ACCESS_TLV_READ | SND_CTL_EXT_ACCESS_TLV_CALLBACK;
    *count = static_cast<unsigned>(e.Count);
    return 0;
}

int IntegerInfo(snd_ctl_ext_t*, snd_ctl_ext_key_t key, long* min, long* max, long* step) {
    *min = Elements[key].Min;
    *max = Elements[key].Max;
    *step = 1;
    return 0;
}

// Answers from memory. What another process wrote arrives here once ReadEvent has run Refresh.
int ReadInteger(snd_ctl_ext_t* ext, snd_ctl_ext_key_t key, long* values) {
    const TCard& card = CardOf(ext);
    for (int c = 0; c < Elements[key].Count; ++c)
        values[c] = card.Values[key][c];
    return 0;
}

int WriteInteger(snd_ctl_ext_t* ext, snd_ctl_ext_key_t key, long* values) {
    TCard& card = CardOf(ext);
    bool changed = false;
    for (int c = 0; c < Elements[key].Count; ++c) {
        if (values[c] < Elements[key].Min || values[c] > Elements[key].Max)
            return -EINVAL;
        changed |= card.Values[key][c] != values[c];
        card.Values[key][c] = values[c];
    }
    // Keeps the unused second place equal. Treble set from 10 to 20 becomes {20, 20} and is saved
    // as "4 20 20"; without this it would be saved as "4 20 10".
    if (Elements[key].Count == 1)
        card.Values[key][1] = card.Values[key][0];
    // A write is reported back as an event, as a card's driver does; the file's change wakes
    // this client and tells every other.
    if (changed) {
        // Queued here because Refresh would not find it: Values already holds what Save writes, so
        // the file read back shows no difference.
        card.Pending.push_back(static_cast<int>(key));
        Save(card);
    }
    return changed ? 1 : 0;
}

// Nothing to switch on: changes are queued whether or not anyone has subscribed.
void Subscribe(snd_ctl_ext_t*, int) {}

// Hands out one event a call and returns -EAGAIN when there is none. The file is looked at once
// the queue is empty, so the events of one change are delivered before the next is read.
int ReadEvent(snd_ctl_ext_t* ext, snd_ctl_elem_id_t* id, unsigned int* mask) {
    TCard& card = CardOf(ext);
    if (card.Pending.empty())
        Refresh(card);
    if (card.Pending.empty())
        return -EAGAIN;
    const int pending = card.Pending.front();
    card.Pending.pop_front();
    // Undoes the coding of removals: -4 gives -1 - (-4) = 3.
    const int index = pending < 0 ? -1 - pending : pending;
    snd_ctl_elem_id_set_interface(id, SND_CTL_ELEM_IFACE_MIXER);
    snd_ctl_elem_id_set_name(id, Elements[index].Name);
    *mask = pending < 0 ? SND_CTL_EVENT_MASK_REMOVE : SND_CTL_EVENT_MASK_VALUE;
    return 1;
}

int Tlv(snd_ctl_ext_t*, snd_ctl_ext_key_t key, int op, unsigned int, unsigned int* tlv,
        unsigned int size) {
    // Only reading (op 0) is offered, for the Master alone, into room for at least four words.
    if (op != 0 || !Elements[key].DecibelScale || size < 4 * sizeof(unsigned int))
        return -ENXIO;
    tlv[0] = SND_CTL_TLVT_DB_SCALE;
    // The length counts the two words that follow, the minimum and the step, not this header.
    tlv[1] = 2 * sizeof(unsigned int);
    tlv[2] = static_cast<unsigned int>(MasterMinCentibels);
    tlv[3] = static_cast<unsigned int>(MasterStepCentibels);
    return static_cast<int>(4 * sizeof(unsigned int));
}

// Starts from an empty structure, so callbacks not named here stay null. It is static because the
// library keeps a pointer to it. The switches go through the integer callbacks too.
snd_ctl_ext_callback_t Callbacks = [] {
    snd_ctl_ext_callback_t callbacks{};
    callbacks.close = Close;
    callbacks.elem_count = Count;
    callbacks.elem_list = List;
    callbacks.find_elem = Find;
    callbacks.get_attribute = Attribute;
    callbacks.get_integer_info = IntegerInfo;
    callbacks.read_integer = ReadInteger;
    callbacks.write_integer = WriteInteger;
    callbacks.subscribe_events = Subscribe;
    callbacks.read_event = ReadEvent;
    return callbacks;
}();

} // namespace

// Opens the device: finds the state path in the configuration, loads or creates the state, watches
// its folder and registers the callbacks. Until snd_ctl_ext_create succeeds the card belongs to
// this function, which frees it on failure; from then on Close does.
extern "C" SND_CTL_PLUGIN_DEFINE_FUNC(kwtest) {
    (void)root;
    std::string state;
    snd_config_iterator_t i, next;
    snd_config_for_each(i, next, conf) {
        snd_config_t* node = snd_config_iterator_entry(i);
        const char* key = nullptr;
        if (snd_config_get_id(node, &key) < 0)
            continue;
        if (std::strcmp(key, "state") == 0) {
            const char* value = nullptr;
            if (snd_config_get_string(node, &value) < 0)
                return -EINVAL;
            state = value;
        }
    }
    // The path has no default; a configuration without it is refused.
    if (state.empty())
        return -EINVAL;

    auto* card = new TCard;
    card->StatePath = state;
    const auto slash = state.rfind('/');
    // "/tmp/t/state" gives the name "state" and the folder "/tmp/t"; a bare "state" is watched in
    // the current folder.
    card->StateName = slash == std::string::npos ? state : state.substr(slash + 1);
    const std::string folder = slash == std::string::npos ? "." : state.substr(0, slash);
    // Done before the watch exists, so the file written here raises no event. Removals are not
    // asked for, so a card opened anew has all its elements.
    if (!Load(*card, card->Values)) {
        card->Values = Defaults();
        Save(*card);
    }
    card->Notify = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    // The folder is watched, not the file, since a rename puts a new file in the old one's place
    // and a watch on the old one would miss it. IN_MOVED_TO catches that; IN_CLOSE_WRITE catches a
    // file written in place.
    if (card->Notify < 0 ||
        ::inotify_add_watch(card->Notify, folder.c_str(), IN_CLOSE_WRITE | IN_MOVED_TO) < 0) {
        // Kept before the clean-up, whose calls may overwrite errno.
        const int error = errno;
        if (card->Notify >= 0)
            ::close(card->Notify);
        delete card;
        return -error;
    }
    snd_ctl_ext_t& ext = card->Ext;
    ext.version = SND_CTL_EXT_VERSION;
    ext.card_idx = 0;
    std::strcpy(ext.id, "KwTest");
    std::strcpy(ext.driver, "kwtest");
    std::strcpy(ext.name, "Kestrelwave Test Card");
    std::strcpy(ext.longname, "Kestrelwave Test Card in user space");
    std::strcpy(ext.mixername, "Kestrelwave Test Mixer");
    ext.poll_fd = card->Notify;
    ext.callback = &Callbacks;
    ext.private_data = card;
    ext.tlv.c = Tlv;
    const int error = snd_ctl_ext_create(&ext, name, mode);
    if (error < 0) {
        ::close(card->Notify);
        delete card;
        return error;
    }
    *handlep = ext.handle;
    return 0;
}

// The version the library checks before it calls the entry; in braces, so that it is defined.
extern "C" {
SND_CTL_PLUGIN_SYMBOL(kwtest)
}

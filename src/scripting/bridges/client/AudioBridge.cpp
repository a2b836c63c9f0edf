/*
 * Turns script calls into operations on the audio player's sources. Methods taking an int ID go
 * through source(), which always yields a usable reference. Methods taking a Ref look at its Lua
 * type first: a number names one source, a table a list of them. play, pause, stop and
 * setPlaybackTime hand a list to groupDispatch, which runs it through one synchronizer, while
 * setPitch and setFilter walk it with forEachListed and change the sources one after another. No
 * source is cached here, so an ID is looked up again on each call.
 */
#include "scripting/bridges/client/AudioBridge.h"

#include <cmath>

#include "audio/NullAudioSource.h"
#include "lua/BridgeLoader.h"
#include "lua/TableConversion.h"
#include "scriptdata/NumberConversion.h"

namespace lua {

using qor::sfx::AbstractAudioSource;
using Status = qor::sfx::AbstractAudioSource::Status;

AudioBridge::AudioBridge(qor::sfx::AudioPlayer& player) : player(player) {}

void AudioBridge::onLoad(BridgeLoader& loader) {
    loader.bind<&AudioBridge::createStaticSource>("audio.createStaticSource", *this);
    loader.bind<&AudioBridge::createStreamingSource>("audio.createStreamingSource", *this);
    loader.bind<&AudioBridge::getActiveSources>("audio.getActiveSources", *this);
    loader.bind<&AudioBridge::play>("audio.play", *this);
    loader.bind<&AudioBridge::pause>("audio.pause", *this);
    loader.bind<&AudioBridge::stop>("audio.stop", *this);
    loader.bind<&AudioBridge::isPlaying>("audio.isPlaying", *this);
    loader.bind<&AudioBridge::isPaused>("audio.isPaused", *this);
    loader.bind<&AudioBridge::isStopped>("audio.isStopped", *this);
    loader.bind<&AudioBridge::getLength>("audio.getLength", *this);
    loader.bind<&AudioBridge::setLoop>("audio.setLoop", *this);
    loader.bind<&AudioBridge::getLoop>("audio.getLoop", *this);
    loader.bind<&AudioBridge::setPlaybackTime>("audio.setPlaybackTime", *this);
    loader.bind<&AudioBridge::getPlaybackTime>("audio.getPlaybackTime", *this);
    loader.bind<&AudioBridge::setVolume>("audio.setVolume", *this);
    loader.bind<&AudioBridge::getVolume>("audio.getVolume", *this);
    loader.bind<&AudioBridge::setPitch>("audio.setPitch", *this);
    loader.bind<&AudioBridge::getPitch>("audio.getPitch", *this);
    loader.bind<&AudioBridge::setPosition>("audio.setPosition", *this);
    loader.bind<&AudioBridge::getPosition>("audio.getPosition", *this);
    loader.bind<&AudioBridge::setAttenuation>("audio.setAttenuation", *this);
    loader.bind<&AudioBridge::getAttenuation>("audio.getAttenuation", *this);
    loader.bind<&AudioBridge::setMinimumDistance>("audio.setMinimumDistance", *this);
    loader.bind<&AudioBridge::getMinimumDistance>("audio.getMinimumDistance", *this);
    loader.bind<&AudioBridge::setFilter>("audio.setFilter", *this);
    loader.bind<&AudioBridge::getFilter>("audio.getFilter", *this);
}

sf::Time AudioBridge::toTime(double micros) { return sf::microseconds(qorc::doubleToInt64(micros)); }

// The lookup can give null; the shared null source then stands in, so callers can chain a call
// onto the result without testing it.
AbstractAudioSource& AudioBridge::source(int id) const {
    AbstractAudioSource* found = player.getSource(id);
    return found ? *found : qor::sfx::NullAudioSource::getInstance();
}

// The template's body is in this source file, so its uses must be here too; setPitch and setFilter
// are the two.
template <typename F>
void AudioBridge::forEachListed(const Ref& ids, F&& function) {
    if (ids.type() == LUA_TNUMBER) {
        function(source(ids.as<int>()));
    } else if (ids.type() == LUA_TTABLE) {
        for (int id : tableToVector<int>(Table(ids), 0)) function(source(id));
    }
}

// Collects what is to change and applies it in one synchronize() call, which must come last. An
// empty optional leaves that aspect unset: pause passes a status without a time, setPlaybackTime a
// time without a status, and play a status with a time if the script gave an offset.
void AudioBridge::groupDispatch(const Table& ids, std::optional<Status> status,
                                std::optional<sf::Time> time) {
    qor::sfx::AudioSynchronizer synchronizer = player.makeSynchronizer(tableToVector<int>(ids, 0));
    if (status) synchronizer.setStatus(*status);
    if (time) synchronizer.setTime(*time);
    synchronizer.synchronize();
}

int AudioBridge::createStaticSource(const std::string& name, bool async) {
    return player.addStaticSource(name, async);
}

int AudioBridge::createStreamingSource(const std::string& name) { return player.addStreamingSource(name); }

Table AudioBridge::getActiveSources(ThisState L) const { return listToTable(player.getActiveSources(), L); }

void AudioBridge::play(const Ref& ids, std::optional<double> offset) {
    // An offset of 0 still counts as given. play(3) therefore calls play() on source 3 directly,
    // while play(3, 0) takes the synchronizer branch with a time of zero.
    const std::optional<sf::Time> time = offset ? std::optional(toTime(*offset)) : std::nullopt;
    if (ids.type() == LUA_TNUMBER && !time) {
        source(ids.as<int>()).play();
    } else if (ids.type() == LUA_TNUMBER) {
        // One source at an offset takes the same prepared start as a group.
        qor::sfx::AudioSynchronizer synchronizer = player.makeSynchronizer({ids.as<int>()});
        synchronizer.setStatus(AbstractAudioSource::Playing);
        synchronizer.setTime(*time);
        synchronizer.synchronize();
    } else if (ids.type() == LUA_TTABLE) {
        // The optional time is passed on as it is, so play({3, 4}, 2000000) prepares both sources
        // as playing at two seconds, and play({3, 4}) sets no time at all.
        groupDispatch(Table(ids), AbstractAudioSource::Playing, time);
    }
}

// One ID acts on its source at once; a table goes through the synchronizer with no time, so no
// seek is requested. A value of another type is ignored.
void AudioBridge::pause(const Ref& ids) {
    if (ids.type() == LUA_TNUMBER)
        source(ids.as<int>()).pause();
    else if (ids.type() == LUA_TTABLE)
        groupDispatch(Table(ids), AbstractAudioSource::Paused, std::nullopt);
}

void AudioBridge::stop(const Ref& ids) {
    if (ids.type() == LUA_TNUMBER)
        source(ids.as<int>()).stop();
    else if (ids.type() == LUA_TTABLE)
        groupDispatch(Table(ids), AbstractAudioSource::Stopped, std::nullopt);
}

// This and the next two queries compare the same status, so for one unchanged source at most one
// of them is true.
bool AudioBridge::isPlaying(int id) const { return source(id).getStatus() == AbstractAudioSource::Playing; }

bool AudioBridge::isPaused(int id) const { return source(id).getStatus() == AbstractAudioSource::Paused; }

bool AudioBridge::isStopped(int id) const { return source(id).getStatus() == AbstractAudioSource::Stopped; }

// Lua numbers are doubles, which hold whole microseconds exactly up to 2^53, about 285 years, so
// the conversion loses nothing for real lengths.
double AudioBridge::getLength(int id) const {
    return static_cast<double>(source(id).getLength().asMicroseconds());
}

void AudioBridge::setLoop(int id, bool enabled, double start, double end) {
    // Negative times and NaN count as zero.
    const auto loopTime = [](double micros) { return micros >= 0 ? toTime(micros) : sf::Time::Zero; };
    // The comparison micros >= 0 is false for NaN as well, which is how both cases reach zero.
    // With start -5 and end 2500.7 the loop gets 0 and 2500 microseconds.
    source(id).setLoop(AbstractAudioSource::Loop{enabled, loopTime(start), loopTime(end)});
}

Table AudioBridge::getLoop(ThisState L, int id) const {
    const AbstractAudioSource::Loop loop = source(id).getLoop();
    // The keys match the order of setLoop's arguments, and the times are in the same unit, so a
    // script can read a loop and pass its three values back.
    Table table = Table::create(L, 0, 3);
    table.set("active", loop.active);
    table.set("start", static_cast<double>(loop.start.asMicroseconds()));
    table.set("end", static_cast<double>(loop.end.asMicroseconds()));
    return table;
}

// Unlike setLoop, this does not clamp: a negative time is truncated and passed on. With a table,
// the missing status means that the group is moved in time without being told to play, pause or
// stop.
void AudioBridge::setPlaybackTime(const Ref& ids, double time) {
    if (ids.type() == LUA_TNUMBER)
        source(ids.as<int>()).setPlaybackTime(toTime(time));
    else if (ids.type() == LUA_TTABLE)
        groupDispatch(Table(ids), std::nullopt, toTime(time));
}

double AudioBridge::getPlaybackTime(int id) const {
    return static_cast<double>(source(id).getPlaybackTime().asMicroseconds());
}

void AudioBridge::setVolume(int id, float volume) { source(id).setVolume(volume); }

double AudioBridge::getVolume(int id) const { return source(id).getVolume(); }

// The pitch is captured by value and set on the listed sources in turn, without a synchronizer.
void AudioBridge::setPitch(const Ref& ids, float pitch) {
    forEachListed(ids, [pitch](AbstractAudioSource& listed) { listed.setPitch(pitch); });
}

double AudioBridge::getPitch(int id) const { return source(id).getPitch(); }

void AudioBridge::setPosition(int id, float x, float y, float z) { source(id).setPosition({x, y, z}); }

Table AudioBridge::getPosition(ThisState L, int id) const {
    const sf::Vector3f position = source(id).getPosition();
    // A plain array in the order x, y, z, indexed from 1 as Lua expects, in contrast to the named
    // fields of getLoop and getFilter.
    Table table = Table::create(L, 3, 0);
    table.set(1, static_cast<double>(position.x));
    table.set(2, static_cast<double>(position.y));
    table.set(3, static_cast<double>(position.z));
    return table;
}

void AudioBridge::setAttenuation(int id, float attenuation) { source(id).setAttenuation(attenuation); }

double AudioBridge::getAttenuation(int id) const { return source(id).getAttenuation(); }

void AudioBridge::setMinimumDistance(int id, float distance) { source(id).setMinimumDistance(distance); }

double AudioBridge::getMinimumDistance(int id) const { return source(id).getMinimumDistance(); }

// Builds the filter from a script table. Without a table the default-constructed filter is
// returned untouched; with one, all four fields are assigned, so {type = 1, gain = 0.5} gives type
// 1, gain 0.5 and 1.0 for both gainHF and gainLF.
AbstractAudioSource::Filter AudioBridge::readFilter(const std::optional<Table>& table) {
    AbstractAudioSource::Filter filter;
    if (!table) return filter;
    // An optional result lets a missing field be told from a given zero: gain = 0 stays 0, while
    // an absent gain becomes 1.0.
    const auto number = [&](const char* key) { return table->get<std::optional<double>>(key); };
    filter.type = qorc::truncateDouble<std::int32_t>(number("type").value_or(0.0));
    filter.gain = static_cast<float>(number("gain").value_or(1.0));
    filter.gainHF = static_cast<float>(number("gainHF").value_or(1.0));
    filter.gainLF = static_cast<float>(number("gainLF").value_or(1.0));
    return filter;
}

void AudioBridge::setFilter(const Ref& ids, std::optional<Table> table) {
    // The table is read once, before the loop, so all listed sources get the same filter. Passing
    // nil applies the default filter.
    const AbstractAudioSource::Filter filter = readFilter(table);
    forEachListed(ids, [&filter](AbstractAudioSource& listed) { listed.setFilter(filter); });
}

std::optional<Table> AudioBridge::getFilter(ThisState L, int id) const {
    const AbstractAudioSource::Filter filter = source(id).getFilter();
    // A source without a filter comes back as nil, so scripts can test the result directly instead
    // of comparing a type.
    if (filter.type == AbstractAudioSource::Filter::None) return std::nullopt;
    Table table = Table::create(L, 0, 3);
    table.set("type", filter.type);
    // The gains are reported for the low-pass type; another type comes back with its type field
    // alone.
    if (filter.type == AbstractAudioSource::Filter::LowPass) {
        table.set("gain", static_cast<double>(filter.gain));
        table.set("gainHF", static_cast<double>(filter.gainHF));
    }
    return table;
}

}  // namespace lua

/*
 * Plays sounds through OpenAL, with one source per voice and one AL buffer per sound.
 * CreateOpenALBackend opens the device and context, and only then can voices and buffers be made,
 * because AL calls need a current context. The backend owns every source and buffer it makes and
 * releases them with the context when it is destroyed. In a browser it also resumes audio on user
 * gestures and tells the audio system when the page is hidden or shown.
 */
#include "engine/audio/Audio.h"

#include <AL/al.h>
#include <AL/alc.h>

#include <vector>

#ifdef __EMSCRIPTEN__
#include <emscripten/emscripten.h>
#include <emscripten/html5.h>
#endif

namespace engine
{
#ifdef __EMSCRIPTEN__
namespace
{
// Browsers keep an audio context suspended until a gesture. Emscripten's OpenAL resumes on a
// mousedown or touchstart, but a page that takes its touches itself (preventDefault) never sends
// the mousedown, and only the end of a touch counts as a gesture: resume on the first of these.
EM_JS(void, varnock_audio_resume_on_gesture, (), {
    var resume = function() {
        for (var id in AL.contexts) {
            var ctx = AL.contexts[id].audioCtx;
            if (ctx && ctx.state === 'suspended') ctx.resume();
        }
    };
    ['touchend', 'pointerup', 'mouseup', 'keydown', 'click'].forEach(function(name) {
        // The listeners stay for the life of the page, so a context suspended again later resumes
        // on the next gesture. Capturing at the document runs them before handlers on inner
        // elements can stop the event.
        document.addEventListener(name, resume, {capture: true, passive: true});
    });
});

EM_BOOL OnVisibility(int, const EmscriptenVisibilityChangeEvent* event, void*)
{
    AudioSystem::Main().SetSuspended(event->hidden != 0);
    return EM_FALSE;
}
} // namespace
#endif

namespace
{
class OpenALBackend final : public IAudioBackend
{
public:
    // Tears down in reverse order of creation. Each handle is checked, so this also cleans up
    // after an Open that stopped halfway.
    ~OpenALBackend() override
    {
        if (!m_Sources.empty())
        {
            // Sources go before buffers, because OpenAL refuses to delete a buffer still attached
            // to a source.
            alSourceStopv(static_cast<ALsizei>(m_Sources.size()), m_Sources.data());
            alDeleteSources(static_cast<ALsizei>(m_Sources.size()), m_Sources.data());
        }
        if (!m_Buffers.empty())
            alDeleteBuffers(static_cast<ALsizei>(m_Buffers.size()), m_Buffers.data());
        // A context must not be current when it is destroyed, and the device can close only once
        // its contexts are gone.
        alcMakeContextCurrent(nullptr);
        if (m_Context)
            alcDestroyContext(m_Context);
        if (m_Device)
            alcCloseDevice(m_Device);
    }

    // On failure this fills error and leaves what was already opened to the destructor.
    bool Open(std::string& error)
    {
        m_Device = alcOpenDevice(nullptr);
        if (!m_Device)
        {
            error = "alcOpenDevice failed";
            return false;
        }
        m_Context = alcCreateContext(m_Device, nullptr);
        if (!m_Context || !alcMakeContextCurrent(m_Context))
        {
            error = "alcCreateContext failed";
            return false;
        }
        const ALCchar* name = alcGetString(m_Device, ALC_DEVICE_SPECIFIER);
        m_Name = std::string("OpenAL (") + (name ? name : "default device") + ")";
        alDistanceModel(AL_NONE); // the game's sounds are not placed in the world
#ifdef __EMSCRIPTEN__
        varnock_audio_resume_on_gesture();
        emscripten_set_visibilitychange_callback(nullptr, EM_FALSE, &OnVisibility);
#endif
        return true;
    }

    const char* Name() const override { return m_Name.c_str(); }

    bool CreateVoices(int voices) override
    {
        m_Sources.assign(static_cast<std::size_t>(voices), 0);
        // Clears any older error, so the check below reports only on alGenSources.
        alGetError();
        alGenSources(voices, m_Sources.data());
        if (alGetError() != AL_NO_ERROR)
        {
            // No sources were made, so the zero ids are dropped and the destructor has nothing to
            // delete.
            m_Sources.clear();
            return false;
        }
        // Positions are taken relative to the listener, so a source left at the origin stays with
        // the listener wherever that is.
        for (ALuint source : m_Sources)
            alSourcei(source, AL_SOURCE_RELATIVE, AL_TRUE);
        return true;
    }

    uint32_t CreateBuffer(const int16_t* samples, std::size_t count, int32_t sampleRate) override
    {
        ALuint buffer = 0;
        alGetError();
        alGenBuffers(1, &buffer);
        // The size is in bytes: 1000 mono samples of 16 bits give 2000.
        alBufferData(buffer, AL_FORMAT_MONO16, samples, static_cast<ALsizei>(count * sizeof(int16_t)), sampleRate);
        // OpenAL keeps the first error until it is read, so one check covers both calls above.
        if (alGetError() != AL_NO_ERROR)
        {
            if (buffer)
                alDeleteBuffers(1, &buffer);
            // 0 means failure; OpenAL never gives that id to a real buffer.
            return 0;
        }
        m_Buffers.push_back(buffer);
        return buffer;
    }

    void Start(int voice, uint32_t buffer, float gain, float pitch, bool loop) override
    {
        const ALuint source = m_Sources[static_cast<std::size_t>(voice)];
        // A playing source does not accept a new buffer, so the voice is stopped first. This also
        // cuts off whatever it was playing.
        alSourceStop(source);
        alSourcei(source, AL_BUFFER, static_cast<ALint>(buffer));
        alSourcef(source, AL_GAIN, gain);
        alSourcef(source, AL_PITCH, pitch);
        alSourcei(source, AL_LOOPING, loop ? AL_TRUE : AL_FALSE);
        alSourcePlay(source);
    }

    void Stop(int voice) override
    {
        if (voice >= 0 && voice < static_cast<int>(m_Sources.size()))
            alSourceStop(m_Sources[static_cast<std::size_t>(voice)]);
    }

    void SetGain(int voice, float gain) override { alSourcef(m_Sources[static_cast<std::size_t>(voice)], AL_GAIN, gain); }

    bool IsPlaying(int voice) override
    {
        // If the query fails, state keeps this value and the voice counts as not playing. A paused
        // source counts as not playing too.
        ALint state = AL_STOPPED;
        alGetSourcei(m_Sources[static_cast<std::size_t>(voice)], AL_SOURCE_STATE, &state);
        return state == AL_PLAYING;
    }

    void SetListenerGain(float gain) override { alListenerf(AL_GAIN, gain); }

private:
    ALCdevice* m_Device = nullptr;
    ALCcontext* m_Context = nullptr;
    std::vector<ALuint> m_Sources;
    std::vector<ALuint> m_Buffers;
    std::string m_Name = "OpenAL";
};
} // namespace

std::unique_ptr<IAudioBackend> CreateOpenALBackend(std::string& error)
{
    auto backend = std::make_unique<OpenALBackend>();
    // On failure the backend is destroyed on return, which releases a device or context already
    // opened; error holds the reason.
    if (!backend->Open(error))
        return nullptr;
    return backend;
}
} // namespace engine

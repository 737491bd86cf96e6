// Sound effects and music with the Web Audio API. The game sends one effect per operation
// ({"action": "play" | "stop" | "mute" | "volume" | "pitch", "channel": n, "clip": name, ...});
// clips are the server's /sound/<name>.wav files, decoded once and kept.
const CLIP = /^[A-Za-z0-9_-]{1,64}$/;

export class Audio {
  constructor() {
    this.ctx = null;
    this.buffers = new Map(); // clip -> Promise<AudioBuffer|null>
    this.channels = new Map(); // channel -> {source, gain, clip}
    this.muted = false;
  }

  // Browsers start audio only after a user gesture; the first tap or key press unlocks it.
  unlock() {
    if (!this.ctx) {
      const Ctx = window.AudioContext || window.webkitAudioContext;
      if (!Ctx) return;
      this.ctx = new Ctx();
      this.master = this.ctx.createGain();
      this.master.gain.value = this.muted ? 0 : 1;
      this.master.connect(this.ctx.destination);
    }
    if (this.ctx.state === 'suspended') this.ctx.resume().catch(() => {});
  }

  setMuted(muted) {
    this.muted = muted;
    if (this.master) this.master.gain.value = muted ? 0 : 1;
  }

  load(clip) {
    if (!this.buffers.has(clip)) {
      const p = fetch(`sound/${clip}.wav`, { credentials: 'same-origin' })
        .then((r) => (r.ok ? r.arrayBuffer() : Promise.reject(new Error(`${r.status}`))))
        .then((data) => this.ctx.decodeAudioData(data))
        .catch((err) => {
          console.warn(`sound ${clip} could not be played:`, err.message);
          return null;
        });
      this.buffers.set(clip, p);
    }
    return this.buffers.get(clip);
  }

  channel(n) {
    let ch = this.channels.get(n);
    if (!ch) {
      ch = { source: null, gain: null, volume: 1, mute: false, pitch: 1 };
      this.channels.set(n, ch);
    }
    return ch;
  }

  stop(ch) {
    if (ch.source) {
      try { ch.source.stop(); } catch (_) { /* already ended */ }
      ch.source.disconnect();
      ch.source = null;
    }
  }

  // One "sound" or "music" effect.
  async handle(data) {
    if (!data || typeof data !== 'object') return;
    const action = data.action || 'play';
    const ch = this.channel(Number.isInteger(data.channel) ? data.channel : -1);
    if (typeof data.volume === 'number') ch.volume = Math.max(0, Math.min(1, data.volume));
    if (typeof data.mute === 'boolean') ch.mute = data.mute;
    if (typeof data.pitch === 'number' && data.pitch > 0) ch.pitch = Math.min(4, data.pitch);
    const apply = () => {
      if (ch.gain) ch.gain.gain.value = ch.mute ? 0 : ch.volume;
      if (ch.source) ch.source.playbackRate.value = ch.pitch;
    };
    if (action === 'stop') return this.stop(ch);
    if (action !== 'play') return apply();
    const clip = data.clip || data.name;
    if (!this.ctx || !CLIP.test(clip || '')) return;
    const buffer = await this.load(clip);
    if (!buffer) return;
    this.stop(ch);
    const source = this.ctx.createBufferSource();
    source.buffer = buffer;
    source.loop = !!data.loop;
    ch.gain = ch.gain || this.ctx.createGain();
    ch.gain.connect(this.master);
    source.connect(ch.gain);
    ch.source = source;
    apply();
    source.onended = () => { if (ch.source === source) ch.source = null; };
    source.start();
  }
}

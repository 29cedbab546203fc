// Music scores: parsing the text format into instruments and timed note events.
#include "tools/musicgen/score.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <map>
#include <sstream>

#include "tools/sfxgen/wav_file.h"

namespace music {
namespace {

using audiotools::ParseNumber;
using audiotools::SplitWords;

// "key=value" or "key=a,b,c" settings of an instrument.
bool ApplySetting(Instrument& in, const std::string& word, std::string& why) {
  // The key ends at the first "=", so a second one becomes part of the value text. Numbers are
  // written straight into the instrument, which may be left half changed on failure; ParseScore
  // gives up on the whole score then.
  const size_t eq = word.find('=');
  if (eq == std::string::npos) {
    why = "expected key=value, got " + word;
    return false;
  }
  const std::string key = word.substr(0, eq);
  std::vector<double> values;
  // An empty list gives no parts at all, so "duty=" gets as far as need() and is refused there for
  // having no values.
  std::stringstream list(word.substr(eq + 1));
  for (std::string part; std::getline(list, part, ',');) {
    double v;
    if (!ParseNumber(part, v)) {
      why = "bad number in " + word;
      return false;
    }
    values.push_back(v);
  }
  // Checks for at least n values and fills in the reason itself, so callers just return false.
  // Surplus values are ignored: "duty=0.25,9" sets the duty to 0.25.
  auto need = [&](size_t n) {
    if (values.size() >= n) return true;
    why = key + " needs " + std::to_string(n) + " values";
    return false;
  };
  // The map holds pointers into this particular instrument, so it is built anew on each call and
  // must not be made static.
  const std::map<std::string, double*> single = {{"duty", &in.duty},
                                                 {"attack", &in.attack},
                                                 {"decay", &in.decay},
                                                 {"sustain", &in.sustain},
                                                 {"release", &in.release},
                                                 {"volume", &in.volume},
                                                 {"pan", &in.pan},
                                                 {"send", &in.send},
                                                 {"detune", &in.detune},
                                                 {"arp", &in.arpRate},
                                                 {"ratio", &in.ratio},
                                                 {"index", &in.index},
                                                 {"indexdecay", &in.indexDecay},
                                                 {"cutoff", &in.cutoff},
                                                 {"q", &in.resonance},
                                                 {"highpass", &in.highpass},
                                                 {"drive", &in.drive},
                                                 {"breath", &in.breath},
                                                 {"ring", &in.ring},
                                                 {"tune", &in.tune},
                                                 {"verb", &in.verb},
                                                 {"glide", &in.glide}};
  if (const auto it = single.find(key); it != single.end()) {
    if (!need(1)) return false;
    *it->second = values[0];
    return true;
  }
  if (key == "pwm") {
    if (!need(2)) return false;
    in.pwmRate = values[0];
    in.pwmDepth = values[1];
    return true;
  }
  if (key == "vibrato") {
    if (!need(2)) return false;
    in.vibratoRate = values[0];
    in.vibratoDepth = values[1];
    // The third value is optional; without it the instrument keeps the delay it already had.
    if (values.size() > 2) in.vibratoDelay = values[2];
    return true;
  }
  if (key == "sweep") {
    if (!need(2)) return false;
    in.sweep = values[0];
    in.sweepDecay = values[1];
    return in.sweepDecay > 0;
  }
  if (key == "unison") {
    if (!need(1)) return false;
    // The cast drops the fraction before the range is tested, so 7.9 becomes 7 and passes while
    // 0.9 becomes 0 and is refused.
    in.unison = static_cast<int>(values[0]);
    return in.unison >= 1 && in.unison <= 7;
  }
  if (key == "steps" || key == "octave") {
    if (!need(1)) return false;
    (key == "steps" ? in.steps : in.octave) = static_cast<int>(values[0]);
    return true;
  }
  why = "unknown setting " + key;
  return false;
}

// Semitones above the root of the chord kinds written in braces, e.g. {Am7}.
const std::map<std::string, std::vector<int>>& ChordKinds() {
  // Built on the first call and shared afterwards; the chord lookup compares an iterator with
  // end() from a second call, which works only because both calls return the same map. The empty
  // key is the plain major triad, so {C} needs no suffix. Keys are case-sensitive.
  static const std::map<std::string, std::vector<int>> kinds = {
      {"", {0, 4, 7}},         {"m", {0, 3, 7}},        {"7", {0, 4, 7, 10}},   {"m7", {0, 3, 7, 10}},
      {"maj7", {0, 4, 7, 11}}, {"dim", {0, 3, 6}},      {"dim7", {0, 3, 6, 9}}, {"aug", {0, 4, 8}},
      {"sus4", {0, 5, 7}},     {"sus2", {0, 2, 7}},     {"6", {0, 4, 7, 9}},    {"m6", {0, 3, 7, 9}},
      {"add9", {0, 4, 7, 14}}, {"m7b5", {0, 3, 6, 10}}, {"5", {0, 7, 12}},      {"madd9", {0, 3, 7, 14}}};
  return kinds;
}

// Counts semitones up from c, so a (9) and b (11) lie above g (7) in the same octave. The table
// index is not checked: callers must pass a letter from a to g, in either case.
int LetterSemitone(char c) {
  static constexpr int kSemitone[7] = {9, 11, 0, 2, 4, 5, 7};  // a b c d e f g
  return kSemitone[std::tolower(static_cast<unsigned char>(c)) - 'a'];
}

// Reads one voice's text into events, tracking time in beats.
class VoiceReader {
 public:
  // Keeps references to the text and the event list, so both must outlive the reader. The
  // instrument and voice numbers are only copied into the events.
  VoiceReader(const std::string& text, bool drums, size_t instrument, size_t voice, double secondsPerBeat,
              std::vector<Event>& out)
      : text_(text), drums_(drums), instrument_(instrument), voice_(voice), spb_(secondsPerBeat), out_(out) {}

  // Parses the whole text once; time, octave and the other settings start from the member
  // defaults. On failure the events read so far stay in the output list, and the caller has to
  // discard them.
  bool Read(std::string& why) {
    Parse(0, text_.size());
    why = error_;
    return error_.empty();
  }
  // The time reached after Read, rests included, so a voice that ends in a rest is longer than its
  // last note.
  double Beats() const { return beat_; }

 private:
  // Keeps only the first error, and a set error_ also stops the loops in Parse. The position is
  // counted from 1 in the text after macro expansion, not in the line of the score file.
  void Fail(size_t at, const std::string& what) {
    if (error_.empty()) error_ = what + " at character " + std::to_string(at + 1);
  }

  bool Digit(size_t i, size_t to) const { return i < to && std::isdigit(static_cast<unsigned char>(text_[i])); }

  // Advances i past the digits it reads. Without a digit it returns the fallback and leaves i
  // alone, which is how an omitted number gets its default.
  int ReadInt(size_t& i, size_t to, int fallback) {
    if (!Digit(i, to)) return fallback;
    int v = 0;
    while (Digit(i, to)) v = v * 10 + (text_[i++] - '0');
    return v;
  }

  // A length: "4" is a quarter, dots add halves, "^N" ties more on.
  double ReadLength(size_t& i, size_t to) {
    // Reads one length with its dots: "4" is 1 beat, "4." is 1 + 0.5 = 1.5 and "4.." is 1.75. With
    // no number, or with 0, the current default length is used, and dots still extend it.
    auto one = [&]() {
      const int n = ReadInt(i, to, 0);
      double beats = n > 0 ? 4.0 / n : defaultBeats_;
      double add = beats / 2;
      while (i < to && text_[i] == '.') {
        beats += add;
        add /= 2;
        ++i;
      }
      return beats;
    };
    double beats = one();
    // Each tied part is a full length with its own dots: "4^8" gives 1 + 0.5 = 1.5 beats. A bare
    // "^" adds the default length.
    while (i < to && text_[i] == '^') {
      ++i;
      beats += one();
    }
    return beats;
  }

  // Appends an event at the current time but does not advance beat_; callers do that afterwards,
  // so the hits of a drum chord can share one start.
  void Emit(std::vector<double> notes, double beats, char drum) {
    Event e;
    e.instrument = instrument_;
    e.voice = voice_;
    e.start = beat_ * spb_;
    // The gate shortens the held time without moving the next note. At tempo 120 a quarter with
    // gate 7 sounds for 1 * 7 / 8 * 0.5 = 0.4375 seconds of its 0.5.
    e.length = beats * gate_ / 8.0 * spb_;
    e.notes = std::move(notes);
    e.velocity = velocity_ / 15.0;
    e.drum = drum;
    // Drum hits carry no notes and leave the glide source untouched. For a chord the first note
    // written is the one the next event glides from. Rests do not reset it, and the first pitched
    // event gets -1.
    if (!e.notes.empty()) {
      e.fromNote = lastNote_;
      lastNote_ = e.notes.front();
    }
    out_.push_back(std::move(e));
  }

  // A note letter with its accidentals, at the current octave and transposition.
  double ReadPitch(size_t& i, size_t to) {
    // Steps past the letter, then adds or subtracts a semitone per sign. In octave 4 without
    // transposition "c" gives 5 * 12 + 0 = 60, and "e-" gives 60 + 4 - 1 = 63.
    int semis = LetterSemitone(text_[i++]);
    while (i < to && (text_[i] == '+' || text_[i] == '#' || text_[i] == '-')) semis += text_[i++] == '-' ? -1 : 1;
    return (octave_ + 1) * 12 + semis + transpose_;
  }

  // Finds the bracket that closes the one at open, counting nested pairs of the same kind. If
  // there is none it records an error and returns to, so callers must test for that before using
  // the result.
  size_t Matching(size_t open, size_t to, char a, char b) {
    int depth = 0;
    for (size_t j = open; j < to; ++j) {
      if (text_[j] == a) ++depth;
      if (text_[j] == b && --depth == 0) return j;
    }
    Fail(open, std::string("unclosed ") + a);
    return to;
  }

  // Handles the range from from up to, but not including, to, and calls itself for repeats. The
  // settings are members, so changes made inside a repeat last beyond it. The order of the
  // branches matters: drum letters are tested before the commands, so in a drum voice "k" and "o"
  // are hits, not transposition and octave.
  void Parse(size_t from, size_t to) {
    size_t i = from;
    while (i < to && error_.empty()) {
      const char c = text_[i];
      const char lower = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
      if (std::isspace(static_cast<unsigned char>(c)) || c == '|') {
        ++i;  // "|" outside a repeat is only a bar line
      } else if (c == '[') {
        const size_t close = Matching(i, to, '[', ']');
        if (close >= to) return;
        // The last "|" directly inside this repeat marks where the final pass stops; earlier ones,
        // and those of nested repeats, do not count.
        size_t volta = std::string::npos;
        for (size_t j = i + 1, depth = 0; j < close; ++j) {
          if (text_[j] == '[') ++depth;
          if (text_[j] == ']') --depth;
          if (text_[j] == '|' && depth == 0) volta = j;
        }
        size_t after = close + 1;
        // The count follows the bracket and defaults to 2; a count of 0 skips the body.
        const int times = ReadInt(after, to, 2);
        // "[c d | e]2" plays c d e c d. Octave changes carry over from pass to pass, so "[c>]2"
        // plays its second c an octave higher. After an error the remaining passes end at once,
        // because Parse checks error_ first.
        for (int k = 0; k < times; ++k) {
          const bool last = k == times - 1;
          Parse(i + 1, last && volta != std::string::npos ? volta : close);
        }
        i = after;
      } else if (c == '(') {
        // A chord: the notes sound together for the length written after ")".
        const size_t close = Matching(i, to, '(', ')');
        if (close >= to) return;
        // Octave shifts inside the parentheses hold only for this chord: after "(c>e)" the next
        // note is back in the old octave.
        const int savedOctave = octave_;
        std::vector<double> notes;
        std::string hits;
        for (size_t j = i + 1; j < close;) {
          const char d = static_cast<char>(std::tolower(static_cast<unsigned char>(text_[j])));
          if (drums_ && std::string("kshoctmp").find(d) != std::string::npos) {
            hits.push_back(d);
            ++j;
          } else if (!drums_ && d >= 'a' && d <= 'g') {
            notes.push_back(ReadPitch(j, close));
          } else if (d == '<' || d == '>') {
            octave_ += d == '>' ? 1 : -1;
            ++j;
          } else if (std::isspace(static_cast<unsigned char>(d))) {
            ++j;
          } else {
            Fail(j, "unexpected character in chord");
            return;
          }
        }
        octave_ = savedOctave;
        i = close + 1;
        const double beats = ReadLength(i, to);
        if (drums_) {
          // One event per hit, all with the same start, since beat_ moves on only after the chord.
          for (char h : hits) Emit({}, beats, h);
        } else {
          Emit(notes, beats, 0);
        }
        beat_ += beats;
      } else if (c == '{') {
        // A chord symbol such as {F#m7}: root in the current octave, then the chord tones.
        const size_t close = text_.find('}', i);
        // Refuses an unclosed symbol, one that closes beyond this range, an empty one and one that
        // does not begin with a letter.
        if (close == std::string::npos || close >= to || close == i + 1 ||
            !std::isalpha(static_cast<unsigned char>(text_[i + 1]))) {
          Fail(i, "bad chord symbol");
          return;
        }
        size_t j = i + 1;
        const char letter = static_cast<char>(std::tolower(static_cast<unsigned char>(text_[j])));
        if (letter < 'a' || letter > 'g') {
          Fail(i, "bad chord root");
          return;
        }
        // ReadPitch takes the root letter and its signs, leaving j at the chord kind. {Bbm7} in
        // octave 4 reads b as 71, the flat makes it 70, and "m7" gives the notes 70, 73, 77 and
        // 80.
        double root = ReadPitch(j, close);
        // In chord symbols "b" after the root letter is a flat.
        if (j < close && text_[j] == 'b') {
          root -= 1;
          ++j;
        }
        const auto kind = ChordKinds().find(text_.substr(j, close - j));
        if (kind == ChordKinds().end()) {
          Fail(i, "unknown chord " + text_.substr(i, close - i + 1));
          return;
        }
        std::vector<double> notes;
        for (int s : kind->second) notes.push_back(root + s);
        i = close + 1;
        const double beats = ReadLength(i, to);
        Emit(notes, beats, 0);
        beat_ += beats;
      } else if (!drums_ && lower >= 'a' && lower <= 'g') {
        const double note = ReadPitch(i, to);
        const double beats = ReadLength(i, to);
        Emit({note}, beats, 0);
        beat_ += beats;
      } else if (drums_ && std::string("kshoctmp").find(lower) != std::string::npos) {
        ++i;
        const double beats = ReadLength(i, to);
        Emit({}, beats, lower);
        beat_ += beats;
      } else if (lower == 'r') {
        ++i;
        beat_ += ReadLength(i, to);
      } else if (lower == 'o') {
        ++i;
        octave_ = ReadInt(i, to, octave_);
      } else if (c == '<' || c == '>') {
        octave_ += c == '>' ? 1 : -1;
        ++i;
      } else if (lower == 'l') {
        ++i;
        // A bare "l" means quarters, and the lower bound of 1 keeps "l0" from dividing by zero.
        // Dots work as in a note's length: "l8." is 0.5 + 0.25 = 0.75 beats.
        defaultBeats_ = 4.0 / std::max(1, ReadInt(i, to, 4));
        double add = defaultBeats_ / 2;
        while (i < to && text_[i] == '.') {
          defaultBeats_ += add;
          add /= 2;
          ++i;
        }
      } else if (lower == 'v') {
        ++i;
        // Levels run from 0 to 15, larger ones are cut to 15, and Emit divides by 15 to get a
        // velocity of at most 1.
        velocity_ = std::min(15, ReadInt(i, to, velocity_));
      } else if (lower == 'q') {
        ++i;
        // The gate counts eighths of the written length; 8 holds a note for all of it.
        gate_ = std::clamp(ReadInt(i, to, gate_), 1, 8);
      } else if (lower == 'k') {
        // Transposition in semitones: "k5", "k-2", "k0".
        ++i;
        // ReadInt knows no sign, so the minus is taken here. The value replaces the old
        // transposition instead of adding to it, and a bare "k" resets it to 0.
        const bool negative = i < to && text_[i] == '-';
        if (negative) ++i;
        transpose_ = ReadInt(i, to, 0) * (negative ? -1 : 1);
      } else {
        Fail(i, std::string("unexpected '") + c + "'");
        return;
      }
    }
  }

  const std::string& text_;
  bool drums_;
  size_t instrument_;
  size_t voice_;
  double spb_;
  std::vector<Event>& out_;
  std::string error_;
  double beat_ = 0;
  double defaultBeats_ = 1;
  int octave_ = 4;
  int velocity_ = 12;
  int gate_ = 7;
  int transpose_ = 0;
  double lastNote_ = -1;
};

// Exact, case-sensitive match. The list has to agree with the branches of ParseScore: a branch
// whose word is absent here is never reached, as its line is taken for notes.
bool IsKeyword(const std::string& word) {
  static const char* const kKeywords[] = {"tempo", "length",     "echo",   "reverb", "loudness",
                                          "loop",  "instrument", "define", "voice"};
  for (const char* k : kKeywords)
    if (word == k) return true;
  return false;
}

// Replaces every @NAME with its definition, definitions within definitions too.
bool ExpandMacros(std::string& text, const std::map<std::string, std::string>& defines, std::string& why,
                  int depth = 0) {
  // A definition that refers to itself, directly or through others, would recurse without end; the
  // limit turns that into an error.
  if (depth > 16) {
    why = "definitions nest too deep";
    return false;
  }
  std::string out;
  for (size_t i = 0; i < text.size();) {
    if (text[i] != '@') {
      out.push_back(text[i++]);
      continue;
    }
    // The name takes in as many letters, digits and underscores as follow, so "@riff2" looks up
    // "riff2", not "riff" with a 2 after it.
    size_t j = i + 1;
    while (j < text.size() && (std::isalnum(static_cast<unsigned char>(text[j])) || text[j] == '_')) ++j;
    const auto it = defines.find(text.substr(i + 1, j - i - 1));
    if (it == defines.end()) {
      why = "unknown definition " + text.substr(i, j - i);
      return false;
    }
    // Expands a copy, since the recursive call rewrites its argument and the stored definition
    // must stay as written for the next use.
    std::string body = it->second;
    if (!ExpandMacros(body, defines, why, depth + 1)) return false;
    // The spaces keep the body from fusing with its neighbours: a digit that begins a definition
    // cannot become the length of the note before the "@".
    out += " " + body + " ";
    i = j;
  }
  text = std::move(out);
  return true;
}

}  // namespace

// Works in two stages: the lines are first sorted into settings, instruments, definitions and
// voice texts, then each voice is expanded and read into events. Definitions, instruments and the
// tempo may therefore come after the voices that depend on them. On failure nothing is returned
// and error names the line.
std::optional<Score> ParseScore(const std::string& text, std::string& error) {
  Score score;
  std::map<std::string, std::string> defines;
  struct VoiceText {
    std::string name, instrument, body;
    int line;
  };
  std::vector<VoiceText> voices;
  std::string* block = nullptr;  // the define or voice that lines are added to
  std::istringstream in(text);
  int lineNo = 0;
  // Reads lineNo when called, so that variable must name the line at fault at that moment.
  auto fail = [&](const std::string& why) {
    error = "line " + std::to_string(lineNo) + ": " + why;
    return std::nullopt;
  };
  for (std::string line; std::getline(in, line);) {
    ++lineNo;
    // ";" starts a comment (sharps are "+" or "#" after the letter, so "#" is free).
    if (const size_t semi = line.find(';'); semi != std::string::npos) line.erase(semi);
    const auto w = SplitWords(line);
    if (w.empty()) continue;
    if (!IsKeyword(w[0])) {
      // A line that does not begin with a keyword continues the latest define or voice, which lets
      // long parts run over several lines.
      if (block == nullptr) return fail("notes outside a voice or define");
      *block += " " + line;
      continue;
    }
    // A keyword line ends the open block. This also drops the pointer into voices before push_back
    // can move the elements.
    block = nullptr;
    if (w[0] == "tempo") {
      if (w.size() != 2 || !ParseNumber(w[1], score.tempo) || score.tempo <= 0)
        return fail("tempo needs a positive number");
    } else if (w[0] == "length") {
      if (w.size() != 2 || !ParseNumber(w[1], score.lengthSeconds) || score.lengthSeconds <= 0)
        return fail("length needs seconds");
    } else if (w[0] == "loudness") {
      if (w.size() != 2 || !ParseNumber(w[1], score.loudness) || score.loudness <= 0)
        return fail("loudness needs a level");
    } else if (w[0] == "loop") {
      score.loops = true;
    } else if (w[0] == "echo") {
      if (w.size() != 4 || !ParseNumber(w[1], score.echoTime) || !ParseNumber(w[2], score.echoFeedback) ||
          !ParseNumber(w[3], score.echoMix) || score.echoTime <= 0 || score.echoFeedback < 0 || score.echoFeedback >= 1)
        return fail("echo needs SECONDS FEEDBACK MIX");
    } else if (w[0] == "reverb") {
      if (w.size() != 4 || !ParseNumber(w[1], score.reverbSize) || !ParseNumber(w[2], score.reverbDamp) ||
          !ParseNumber(w[3], score.reverbMix) || score.reverbSize <= 0 || score.reverbSize >= 1 ||
          score.reverbDamp < 0 || score.reverbDamp >= 1)
        return fail("reverb needs SIZE DAMP MIX");
    } else if (w[0] == "instrument") {
      static const std::map<std::string, Osc> kinds = {
          {"pulse", Osc::Pulse}, {"triangle", Osc::Triangle}, {"saw", Osc::Saw},    {"sine", Osc::Sine},
          {"fm", Osc::Fm},       {"pluck", Osc::Pluck},       {"drums", Osc::Drums}};
      // The word count is tested first, so w[2] exists when it is looked up.
      if (w.size() < 3 || !kinds.contains(w[2])) return fail("instrument needs NAME TYPE");
      Instrument inst;
      inst.name = w[1];
      inst.osc = kinds.at(w[2]);
      for (size_t i = 3; i < w.size(); ++i) {
        std::string why;
        if (!ApplySetting(inst, w[i], why)) return fail(why);
      }
      // Voices find their instrument by name, so names have to be unique.
      for (const Instrument& other : score.instruments)
        if (other.name == inst.name) return fail("instrument " + inst.name + " twice");
      score.instruments.push_back(inst);
    } else if (w[0] == "define") {
      if (w.size() < 2) return fail("define needs a name");
      // A repeated name starts over with an empty body, and as voices are expanded after all lines
      // are read, the last definition applies to the whole score. Map entries do not move, so
      // block stays valid.
      std::string& body = defines[w[1]];
      body.clear();
      for (size_t i = 2; i < w.size(); ++i) body += " " + w[i];
      block = &body;
    } else if (w[0] == "voice") {
      if (w.size() < 3) return fail("voice needs NAME INSTRUMENT");
      voices.push_back({w[1], w[2], "", lineNo});
      for (size_t i = 3; i < w.size(); ++i) voices.back().body += " " + w[i];
      // Taken after push_back, because growing the vector may move the bodies.
      block = &voices.back().body;
    }
  }
  // Computed once all lines are read, so one tempo, the last given, holds for the whole score: 120
  // gives 0.5 seconds per beat.
  const double secondsPerBeat = 60.0 / score.tempo;
  for (VoiceText& voice : voices) {
    // Errors found from here on are reported at the line where the voice begins.
    lineNo = voice.line;
    // The instrument count serves as "not found", being one past the last valid index.
    size_t inst = score.instruments.size();
    for (size_t i = 0; i < score.instruments.size(); ++i)
      if (score.instruments[i].name == voice.instrument) inst = i;
    if (inst == score.instruments.size()) return fail("unknown instrument " + voice.instrument);
    std::string why;
    if (!ExpandMacros(voice.body, defines, why)) return fail(voice.name + ": " + why);
    // The voice number is the size of voiceLengths before this voice is added, so it matches the
    // entry appended after reading.
    VoiceReader reader(voice.body, score.instruments[inst].osc == Osc::Drums, inst, score.voiceLengths.size(),
                       secondsPerBeat, score.events);
    if (!reader.Read(why)) return fail("voice " + voice.name + ": " + why);
    score.voiceLengths.emplace_back(voice.name, reader.Beats() * secondsPerBeat);
  }
  if (score.events.empty()) return fail("no notes");
  return score;
}

}  // namespace music

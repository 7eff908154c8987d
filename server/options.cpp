// The score server's command line (see options.h).
#include "server/options.h"

#include <cstdlib>
#include <cstring>

namespace scores {

// Printed after every parse error (on stderr) and for --help (on stdout).
const char kUsage[] =
    "usage: vextrallis-scores [--listen HOST:PORT] [--db sqlite:PATH | --db postgresql://...]\n"
    "                         [--game PATH]... [--workers N] [--queue N] [--lease SECONDS]\n"
    "                         [--replay-cpu SECONDS] [--replay-wall SECONDS] [--scratch DIR]\n"
    "Verifies uploaded session journals by replaying them with the game and ranks the runs they file.\n"
    "Defaults: --listen 127.0.0.1:8080 --db sqlite:scores.db --game <the vextrallis beside this program>\n";

namespace {

// strtod also accepts a sign, an exponent or hex, so "1e2" passes as 100. The text must be
// consumed entirely, and NaN fails the range test because every comparison with it is false. Empty
// text leaves end at the terminator, hence the separate empty check.
bool Number(const std::string& text, double low, double high, double& out) {
  char* end = nullptr;
  const double v = std::strtod(text.c_str(), &end);
  if (text.empty() || *end || !(v >= low && v <= high)) return false;
  out = v;
  return true;
}

bool Listen(const std::string& text, Options& out) {
  // The last colon splits host from port, so "[::1]:8080" keeps the host's own colons and then
  // loses its brackets, giving host ::1 and port 8080. A leading colon (no host) is refused.
  const size_t colon = text.rfind(':');
  if (colon == std::string::npos || colon == 0) return false;
  std::string host = text.substr(0, colon);
  if (host.size() > 2 && host.front() == '[' && host.back() == ']') host = host.substr(1, host.size() - 2);
  double port;
  // The port must be whole: 80.5 passes Number, but int(80.5) is 80, which differs, so it is
  // refused. Port 0 is allowed.
  if (!Number(text.substr(colon + 1), 0, 65535, port) || double(int(port)) != port) return false;
  out.host = host;
  out.port = int(port);
  return true;
}

}  // namespace

bool ParseOptions(int argc, char** argv, Options& out, std::string& error, bool& help) {
  help = false;
  for (int i = 1; i < argc; ++i) {
    const std::string flag = argv[i];
    if (flag == "--help" || flag == "-h") {
      help = true;
      return true;
    }
    // Every option takes a value, so a flag in last place fails. Text not starting with "--" is
    // reported as unknown.
    if (i + 1 >= argc) {
      error = flag.rfind("--", 0) == 0 ? flag + " needs a value" : "unknown argument " + flag;
      return false;
    }
    const std::string value = argv[++i];
    double n = 0;
    if (flag == "--listen") {
      // The comma expression sets error and then returns false.
      if (!Listen(value, out)) return error = "--listen takes HOST:PORT, not " + value, false;
    } else if (flag == "--db") {
      if (value.rfind("sqlite:", 0) != 0 && value.rfind("postgresql://", 0) != 0 && value.rfind("postgres://", 0) != 0) {
        return error = "--db takes sqlite:PATH or postgresql://..., not " + value, false;
      }
      out.db = value;
    } else if (flag == "--game") {
      out.games.push_back(value);
    } else if (flag == "--workers") {
      if (!Number(value, 1, 256, n)) return error = "--workers takes 1 to 256", false;
      // Numbers are truncated toward zero: --workers 2.7 gives 2.
      out.workers = int(n);
    } else if (flag == "--queue") {
      if (!Number(value, 1, 1e9, n)) return error = "--queue takes a positive number", false;
      out.queue = (long long)n;
    } else if (flag == "--lease") {
      if (!Number(value, 1, 86400, n)) return error = "--lease takes 1 to 86400 seconds", false;
      out.leaseSeconds = n;
    } else if (flag == "--replay-cpu") {
      if (!Number(value, 1, 86400, n)) return error = "--replay-cpu takes 1 to 86400 seconds", false;
      out.replayCpuSeconds = n;
    } else if (flag == "--replay-wall") {
      if (!Number(value, 0.05, 86400, n)) return error = "--replay-wall takes 0.05 to 86400 seconds", false;
      out.replayWallSeconds = n;
    } else if (flag == "--scratch") {
      out.scratch = value;
    } else {
      error = "unknown option " + flag;
      return false;
    }
  }
  return true;
}

}  // namespace scores

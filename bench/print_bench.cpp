// Print pipeline figures: page render + raster times, a 50-ticket job through the printer, and
// our side of the comparison with the peer encoder. Prints figures; asserts nothing.
//   print_bench PRINTER_ADDRESS PAGES_OUT_DIR
#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "bench_tickets.h"
#include "print/escpos/escpos_encoder.h"
#include "print/layout/ticket_layout.h"
#include "print/print_service.h"
#include "print/delivery/page_sending.h"

namespace {

using nlohmann::json;
using clock_type = std::chrono::steady_clock;
using namespace pdv::print;

double elapsed_ms(clock_type::time_point since) {
  return std::chrono::duration<double, std::milli>(clock_type::now() - since).count();
}

double median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

std::string order_of(int tickets) {
  return pdv::bench::bench_order(tickets).dump();
}

// CPU time of this thread: on a busy machine it moves far less than the wall clock.
double thread_cpu_ms() {
  timespec now{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return now.tv_sec * 1e3 + now.tv_nsec / 1e6;
}

// Median time to render one ticket page and turn it into printer dots, over `runs` runs.
void page_figures(const char* label, int paper_width, int runs) {
  std::string order = order_of(1);
  std::vector<double> render, raster, total, cpu;
  for (int i = 0; i < runs; ++i) {
    double cpu_started = thread_cpu_ms();
    auto started = clock_type::now();
    auto pages = render_tickets(order, paper_width);
    double rendered = elapsed_ms(started);
    auto dots = raster_from_file(pages->front().path(), png_checks::skip);  // as printing does
    double all = elapsed_ms(started);
    cpu.push_back(thread_cpu_ms() - cpu_started);
    if (!dots) std::fprintf(stderr, "raster failed\n");
    render.push_back(rendered);
    raster.push_back(all - rendered);
    total.push_back(all);
  }
  std::printf(
      "%-28s median %7.2f ms  (render + page file %6.2f ms, raster %5.2f ms; CPU %5.2f ms; "
      "%d runs)\n",
      label, median(total), median(render), median(raster), median(cpu), runs);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: print_bench PRINTER_ADDRESS PAGES_OUT_DIR\n");
    return 2;
  }
  const std::string printer = argv[1];
  const std::filesystem::path pages_dir = argv[2];

  std::printf("== one ticket page, render + rasterise\n");
  page_figures("wide (80 mm, 945 px)", 80, 41);
  page_figures("narrow (58 mm, 472 px)", 58, 41);

  std::printf("== print of a 50-ticket job into the virtual printer at %s:9100\n", printer.c_str());
  std::string job =
      json{{"printer",
            {{"connectionType", 3},
             {"model", "i9"},
             {"connectionAddress", printer},
             {"connectionParams", 9100},
             {"paperWidth", 80}}},
           {"job", {{"action", "printTicket"}, {"payload", json::parse(order_of(50))}}}}
          .dump();
  // In a child process so its peak memory is the print's own.
  auto started = clock_type::now();
  pid_t child = fork();
  if (child == 0) _exit(print(job) == "OK" ? 0 : 1);
  int status = 0;
  rusage usage{};
  wait4(child, &status, 0, &usage);
  double wall = elapsed_ms(started);
  std::printf("wall %.1f ms (%.2f ms a page), peak memory %.1f MiB, answer %s\n", wall, wall / 50,
              usage.ru_maxrss / 1024.0,
              WIFEXITED(status) && WEXITSTATUS(status) == 0 ? "OK" : "FAILED");

  // The same 50 wide pages for the peer, kept as files.
  std::filesystem::create_directories(pages_dir);
  auto pages = render_tickets(order_of(50), 80);
  std::vector<std::string> files;
  for (std::size_t i = 0; i < pages->size(); ++i) {
    char name[32];
    std::snprintf(name, sizeof name, "page-%02zu.png", i + 1);
    std::filesystem::copy_file((*pages)[i].path(), pages_dir / name,
                               std::filesystem::copy_options::overwrite_existing);
    files.push_back((pages_dir / name).string());
  }
  std::vector<double> times;
  std::size_t bytes = 0;
  for (const auto& file : files) {
    auto page_started = clock_type::now();
    escpos_encoder encoder;
    encoder.raster(*raster_from_file(file, png_checks::skip));
    times.push_back(elapsed_ms(page_started));
    bytes += encoder.bytes().size();
  }
  double total = 0;
  for (double t : times) total += t;
  std::printf(
      "OURS_PNG_TO_RASTER {\"pages\":%zu,\"total_ms\":%.3f,\"median_ms\":%.3f,\"bytes\":%zu}\n",
      files.size(), total, median(times), bytes);
  return 0;
}

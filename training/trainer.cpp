/*
 * Builds the learner table stage by stage, with one trainer object that lives for the whole run.
 * Each finished stage goes into the miner, which then finds the windows for the stages after it. A
 * stage with no open value is taken from its slots as it stands; for the others, faces and
 * backgrounds are mined, train_stage fits the learners, and the background windows are carried
 * over by their margins. The miner, the taken weights and the carried windows pass from one call
 * to the next, so the stages must be asked for once each, in ascending order.
 */
#include "training/trainer.hpp"

#include <algorithm>
#include <chrono>
#include <iomanip>
#include <numeric>
#include <optional>
#include <set>
#include <sstream>
#include <stdexcept>
#include <string>
#include <utility>

#include "model/invariants.hpp"
#include "training/mining.hpp"

namespace gwd {
namespace {

using window_list = std::vector<grey_picture>;

// Of 100 faces, those at 0, 8, ... 96 are set aside: 13, which leaves 87 to train on.
constexpr std::size_t faces_per_set_aside = 8;

// Faces that need more views than this for one surviving window are not what the fixed stages
// respond to.
constexpr std::size_t most_views_per_face = 10;

// What each stage draws random numbers for.
enum purpose { for_faces, for_set_aside, for_backgrounds, for_learners };

void require(std::size_t count, std::size_t least, const std::string& what) {
  if (count < least) {
    throw std::runtime_error("too few " + what + ": " + std::to_string(count) + " of at least " +
                             std::to_string(least));
  }
}

// The sort is stable, so windows of one width keep the order in which they came and a run can be
// repeated.
void sort_by_size(window_list& windows) {
  std::stable_sort(windows.begin(), windows.end(),
                   [](const grey_picture& a, const grey_picture& b) { return a.width < b.width; });
}

// The stage as it stands, if the slots leave nothing open.
std::optional<std::vector<weak_learner>> fixed_stage(std::span<const learner_slot> slots) {
  std::vector<weak_learner> learners;
  for (const learner_slot& slot : slots) {
    const std::optional<weak_learner> learner = slot.fixed_learner();
    if (!learner) return std::nullopt;
    learners.push_back(*learner);
  }
  return learners;
}

class trainer {
 public:
  // Copies the faces but keeps references to the backgrounds, the settings and the progress
  // stream, which must outlive the trainer.
  trainer(const training_corpus& corpus, std::span<const learner_slot> slots,
          const training_settings& settings, std::ostream& progress)
      : backgrounds_(corpus.backgrounds), settings_(settings), progress_(progress) {
    // However low the setting, eight faces are needed: that gives one to set aside and seven to
    // train on.
    require(corpus.faces.size(), std::max(settings.least_pictures, faces_per_set_aside), "faces");
    require(backgrounds_.size(), settings.least_pictures, "backgrounds");
    for (std::size_t i = 0; i < corpus.faces.size(); ++i) {
      (i % faces_per_set_aside == 0 ? set_aside_ : faces_).push_back(corpus.faces[i]);
    }
    // Fixed weights of later stages count as taken from the start, so an open slot in an early
    // stage cannot use one up.
    for (const learner_slot& slot : slots) {
      if (slot.weight) taken_weights_.insert(*slot.weight);
    }
  }

  std::vector<weak_learner> next_stage(std::size_t stage, std::span<const learner_slot> slots) {
    report_.str("");
    const auto fixed = fixed_stage(slots);
    if (fixed) report_ << "fixed";
    std::vector<weak_learner> learners = fixed ? *fixed : train(stage, slots);
    if (!is_well_formed(stage, learners)) {
      throw std::runtime_error("stage " + std::to_string(stage) + " came out ill formed");
    }
    for (const weak_learner& learner : learners) taken_weights_.insert(learner.weight);
    // Fixed stages are added too, since later stages train on what these let through.
    miner_.add_stage({learners, stage_forms[stage].stage_threshold});
    const auto elapsed = std::chrono::steady_clock::now() - start_;
    progress_ << "stage " << std::setw(2) << stage << ": " << report_.str() << "; at "
              << elapsed / std::chrono::seconds(1) << " s" << std::endl;
    return learners;
  }

 private:
  std::vector<weak_learner> train(std::size_t stage, std::span<const learner_slot> slots) {
    // Made afresh from the seed and the stage number, then branched by purpose, so one stage's
    // draws do not hang on how many numbers another used.
    const random_stream random = random_stream(settings_.seed).branch(stage);
    const window_list faces = mine_faces(faces_, settings_.face_windows, random.branch(for_faces));
    const window_list set_aside =
        mine_faces(set_aside_, settings_.set_aside_windows, random.branch(for_set_aside));
    window_list backgrounds = mine_backgrounds(random.branch(for_backgrounds));

    stage_loss loss({faces, backgrounds, set_aside});
    std::vector<weak_learner> learners = train_stage(stage, slots, taken_weights_, loss,
                                                     settings_.stage, random.branch(for_learners));
    // Counted now because the next statement moves the windows away.
    const auto count = static_cast<double>(backgrounds.size());
    carry_over(std::move(backgrounds), loss.background_margins());
    // Must follow carry_over, which fills survivors_. mine_backgrounds emptied that list, so it
    // holds this stage's windows alone: 24,000 of 80,000 print as 30.00%.
    report_ << std::fixed << std::setprecision(2) << "misses " << 100 * loss.set_aside_miss()
            << "% of faces, passes " << 100 * static_cast<double>(survivors_.size()) / count
            << "% of backgrounds";
    return learners;
  }

  window_list mine_faces(const window_list& sources, std::size_t wanted,
                         const random_stream& random) const {
    // The cap on views ends a hopeless search: 140,000 wanted windows allow 1,400,000 views, and a
    // shortfall then throws.
    mined_windows mined = miner_.faces({sources, wanted, most_views_per_face * wanted}, random);
    require(mined.windows.size(), wanted, "face windows pass the earlier stages");
    sort_by_size(mined.windows);
    // A member of a local is not moved on return by itself; without std::move the whole list would
    // be copied.
    return std::move(mined.windows);
  }

  // Those that survived the last stage, new ones, and if need be those rejected most narrowly.
  window_list mine_backgrounds(const random_stream& random) {
    // Leaves survivors_ empty for carry_over to fill again; otherwise old windows would pile up
    // there.
    window_list windows = std::exchange(survivors_, {});
    // Taking the maximum first keeps the unsigned difference from wrapping: with 80,000 asked for,
    // 30,000 survivors leave 50,000 to find and 90,000 leave none.
    const std::size_t wanted =
        std::max(settings_.background_windows, windows.size()) - windows.size();
    const mined_windows mined =
        miner_.backgrounds({backgrounds_, wanted, settings_.most_background_views}, random);
    report_ << mined.windows.size() << " new background windows in " << mined.views << " views; ";
    windows.insert(windows.end(), mined.windows.begin(), mined.windows.end());
    // Tops up to the least count only, not to the full one: 35,000 windows against a least of
    // 40,000 take back 5,000. If the rejected ones run out first, the check below throws.
    while (windows.size() < settings_.least_background_windows && !rejected_.empty()) {
      windows.push_back(std::move(rejected_.back()));
      rejected_.pop_back();
    }
    require(windows.size(), settings_.least_background_windows,
            "background windows pass the earlier stages");
    sort_by_size(windows);
    return windows;
  }

  // Here margins[i] belongs to windows[i], so the windows must still be in the order that the loss
  // was given. Indices are sorted instead of windows to keep that pairing. Margins of -0.5, 0.2
  // and -0.1 give the order 0, 2, 1: windows 0 and 2 go to rejected_, with 2 at the back to be
  // reused first, and window 1 survives. A margin of exactly 0 survives.
  void carry_over(window_list windows, std::span<const float> margins) {
    std::vector<std::size_t> order(windows.size());
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(),
                     [&](std::size_t a, std::size_t b) { return margins[a] < margins[b]; });
    rejected_.clear();
    for (const std::size_t i : order) {
      (margins[i] < 0 ? rejected_ : survivors_).push_back(std::move(windows[i]));
    }
  }

  window_list faces_;
  window_list set_aside_;
  const window_list& backgrounds_;
  const training_settings& settings_;
  std::ostream& progress_;
  std::ostringstream report_;  // held back until its stage is done, so no error meets half a line
  std::chrono::steady_clock::time_point start_ = std::chrono::steady_clock::now();
  miner miner_;
  std::set<double> taken_weights_;  // the fixed ones, and those of the stages so far
  window_list survivors_;           // background windows that pass every stage so far
  window_list rejected_;            // by the last stage; the most narrowly rejected at the back
};

}  // namespace

std::vector<weak_learner> train_table(const training_corpus& corpus,
                                      std::span<const learner_slot> slots,
                                      const training_settings& settings, std::ostream& progress) {
  trainer stages(corpus, slots, settings, progress);
  std::vector<weak_learner> table;
  // The slots must cover all the stages, laid end to end, because subspan does not check its
  // bounds.
  for (std::size_t stage = 0; stage < stage_count; ++stage) {
    const auto learners =
        stages.next_stage(stage, slots.subspan(stage_start(stage), stage_forms[stage].size));
    table.insert(table.end(), learners.begin(), learners.end());
  }
  return table;
}

}  // namespace gwd

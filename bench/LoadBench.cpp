// Loading and freeing a form of many components: 40,000 timers, each with a
// name and a property, read from form text into a form and freed with it.
// Bookkeeping that searched the owner's list on every insert and removal made
// this quadratic; it must stay near-linear in the number of components.

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "platform/classes/ClassRegistry.h"
#include "platform/classes/FormReader.h"
#include "platform/ui/Form.h"
#include "platform/ui/Timer.h"

namespace {

class TfrmMany : public TForm {
public:
    KV_CLASS_NAME(TfrmMany)
    using TForm::TForm;
};

std::string ManyTimers(int count)
{
    std::string text = "object frmMany: TfrmMany\n";
    for (int i = 0; i < count; ++i)
        text += "  object timer" + std::to_string(i) + ": TTimer\n    Interval = 100\n  end\n";
    return text + "end\n";
}

void BM_LoadManyComponents(benchmark::State& state)
{
    const int count = static_cast<int>(state.range(0));
    const std::string text = ManyTimers(count);
    TClassRegistry classes;
    classes.Register<TTimer>();
    for (auto _ : state) {
        auto form = std::make_unique<TfrmMany>(nullptr);
        TFormReader(classes).Read(text, *form, "many.dfm");
        benchmark::DoNotOptimize(form->ComponentCount());
        form.reset();
    }
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_LoadManyComponents)->Arg(10000)->Arg(40000)->Unit(benchmark::kMillisecond);

} // namespace

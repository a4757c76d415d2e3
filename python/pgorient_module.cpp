// The _pgorient extension behind `import pgorient`: the tool's page detector
// over arrays and files, the library's turn over arrays, and the tool's
// sentences as Python exceptions.
#include <pybind11/numpy.h>
#include <pybind11/pybind11.h>
#include <pybind11/stl.h>

#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "array_pages.h"
#include "model_set.h"
#include "one_openmp_thread.h"
#include "page_checks.h"
#include "page_detector.h"
#include "page_fields.h"
#include "page_source.h"
#include "quiet_stderr.h"

namespace py = pybind11;

namespace {

using pgorient_tools::DetectedPage;
using pgorient_tools::InputError;

PyObject* gError = nullptr;       // pgorient.Error
PyObject* gInputError = nullptr;  // pgorient.InputError: pgorient.Error and ValueError
// Whether the user left OMP_THREAD_LIMIT unset when pgorient was imported
// (OCRmyPDF, say, sets it later for the Tesseract it starts).
bool gOneOpenMpThread = false;

// Sentences may carry a file name's bytes, which need not be UTF-8.
void Raise(PyObject* type, const std::exception& error) {
  PyObject* message = PyUnicode_DecodeFSDefault(error.what());
  PyErr_SetObject(type, message);
  Py_XDECREF(message);
}

py::object Fields(const DetectedPage& detected) {
  const std::string text =
      pgorient_tools::PageFields(detected.outcome, detected.page.dpi, detected.page.dpiSource)
          .dump();
  return py::module_::import("json").attr("loads")(text);
}

class Detector {
 public:
  Detector(const std::string& tessdata, const std::string& lang, const std::string& thresholdSet,
           int budget, uint64_t maxPixels) {
    pgorient_host::OrientSettings settings;
    settings.thresholdMode = pgorient_tools::ThresholdModeNamed(thresholdSet);
    settings.readingBudget = budget;
    limits_.maxPixels = maxPixels;
    py::gil_scoped_release release;
    detector_ = std::make_unique<pgorient_tools::PageDetector>(tessdata, lang, settings);
  }

  py::object DetectArray(const py::array& image, int storedXDpi, int storedYDpi,
                         std::optional<int> dpi) {
    const pgorient_python::ImageView view = pgorient_python::ViewOf(image);
    const std::string refused =
        pgorient_tools::CheckPixelCount(view.width, view.height, limits_, "The image");
    if (!refused.empty()) throw InputError(refused);
    DetectedPage detected;
    {
      py::gil_scoped_release release;
      const pgorient_python::OneOpenMpThread oneThread(gOneOpenMpThread);
      const pgorient_host::PixPtr page = pgorient_python::PixFromView(view);
      detected = detector_->Detect(page.get(), storedXDpi, storedYDpi, dpi);
    }
    return Fields(detected);
  }

  // The first page of the file, or every page; a page that cannot be read
  // raises its sentence.
  py::list DetectFile(const std::string& path, std::optional<int> dpi, bool everyPage) {
    std::vector<DetectedPage> detected;
    {
      py::gil_scoped_release release;
      const pgorient_python::OneOpenMpThread oneThread(gOneOpenMpThread);
      const std::unique_ptr<pgorient_tools::PageFile> pages =
          pgorient_tools::OpenPages(path, limits_);
      const size_t count = everyPage ? pages->PageCount() : 1;
      std::string fileLanguage;  // the first guess for the file's next page, as the tool has it
      for (size_t i = 0; i < count; ++i) {
        const pgorient_tools::SourcePage page = pages->Page(i);
        if (!page.error.empty()) throw InputError(page.error);
        detected.push_back(
            detector_->Detect(page.pixels.get(), page.xDpi, page.yDpi, dpi, nullptr, fileLanguage));
        if (!detected.back().outcome.language.empty())
          fileLanguage = detected.back().outcome.language;
      }
    }
    py::list results;
    for (const DetectedPage& one : detected) results.append(Fields(one));
    return results;
  }

 private:
  pgorient_tools::ReadLimits limits_;
  std::unique_ptr<pgorient_tools::PageDetector> detector_;
};

}  // namespace

PYBIND11_MODULE(_pgorient, m) {
  m.doc() = "The pgorient extension; use the pgorient package.";
  // Descriptor 2 is the host program's, and its other threads write to it;
  // a damaged file's codec may still print a line there. Leptonica's own
  // lines would repeat the exception's sentence.
  pgorient_tools::LeaveStderrAlone();
  setMsgSeverity(L_SEVERITY_NONE);
  gOneOpenMpThread = std::getenv("OMP_THREAD_LIMIT") == nullptr;
  gError =
      PyErr_NewExceptionWithDoc("pgorient.Error",
                                "pgorient cannot run: its language data is missing or damaged, "
                                "or memory ran out.",
                                PyExc_Exception, nullptr);
  const py::tuple inputBases = py::make_tuple(py::handle(gError), py::handle(PyExc_ValueError));
  gInputError = PyErr_NewExceptionWithDoc("pgorient.InputError",
                                          "An image, file or page pgorient cannot read.",
                                          inputBases.ptr(), nullptr);
  m.attr("Error") = py::handle(gError);
  m.attr("InputError") = py::handle(gInputError);
  // Local: pybind11 shares its translators among every extension it built
  // (pikepdf in OCRmyPDF, say), whose exceptions are not ours to name.
  py::register_local_exception_translator([](std::exception_ptr thrown) {
    try {
      if (thrown) std::rethrow_exception(thrown);
    } catch (const py::builtin_exception&) {
      throw;  // pybind11's own, which it raises as their Python types
    } catch (const InputError& error) {
      Raise(gInputError, error);
    } catch (const std::invalid_argument& error) {
      Raise(PyExc_ValueError, error);
    } catch (const std::runtime_error& error) {
      Raise(gError, error);
    }
  });

  m.attr("LANGUAGES") = py::tuple(py::cast(pgorient_host::KnownLanguages()));
  m.attr("DEFAULT_TESSDATA") = pgorient_host::DefaultTessdataDir();
  m.attr("DEFAULT_BUDGET") = pgorient_host::kDefaultReadingBudget;
  m.attr("DEFAULT_MAX_PIXELS") = pgorient_tools::kDefaultMaxPixels;

  py::class_<Detector>(m, "Detector")
      .def(py::init<const std::string&, const std::string&, const std::string&, int, uint64_t>(),
           py::arg("tessdata"), py::arg("lang"), py::arg("threshold_set"), py::arg("budget"),
           py::arg("max_pixels"))
      .def("detect_array", &Detector::DetectArray, py::arg("image"), py::arg("stored_x_dpi"),
           py::arg("stored_y_dpi"), py::arg("dpi"))
      .def("detect_file", &Detector::DetectFile, py::arg("path"), py::arg("dpi"),
           py::arg("every_page"));
  m.def("turn", &pgorient_python::TurnArray, py::arg("image"), py::arg("quarter_turns"));
}

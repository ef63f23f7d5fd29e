# The project's warning set, on the C and C++ code of every target (resource
# scripts have none): one interface target, Orbelin::Warnings, which every
# target made after this file links (link_libraries), so that a new target
# has it without a line of its own. ORBELIN_WERROR makes them errors.
add_library(ProjectWarnings INTERFACE)
add_library(Orbelin::Warnings ALIAS ProjectWarnings)
target_compile_options(ProjectWarnings INTERFACE
  $<$<COMPILE_LANGUAGE:C,CXX>:-Wall -Wextra -Wpedantic $<$<BOOL:${ORBELIN_WERROR}>:-Werror>>)
# (Only in the build tree: installed targets carry no build options.)
link_libraries($<BUILD_INTERFACE:Orbelin::Warnings>)


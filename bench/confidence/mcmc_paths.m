## [root, build] = mcmc_paths (build)
## Puts the built plug-ins (build: the build folder, relative to the working folder unless it
## starts with /), the package and tests/refs on the path for this folder's benchmarks; root is
## the repository's folder and build the build folder made absolute.
function [root, build] = mcmc_paths (build)
  root = fileparts (fileparts (fileparts (mfilename ("fullpath"))));
  if (! any (build(1) == "/")) build = fullfile (pwd (), build); endif
  addpath (fullfile (build, "mex"));
  addpath (fullfile (root, "inst"));
  addpath (fullfile (root, "tests", "refs"));
endfunction

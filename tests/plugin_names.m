## [names, families] = plugin_names ()
## The plug-ins of plugins.txt at the top of the repository, in its order, and the family of each.
function [names, families] = plugin_names ()
  file = fullfile (fileparts (fileparts (mfilename ("fullpath"))), "plugins.txt");
  lines = strtrim (strsplit (fileread (file), "\n"));
  lines = lines(strncmp (lines, "plugin ", 7));
  words = cellfun (@(l) strsplit (l), lines, "UniformOutput", false);
  names = cellfun (@(w) w{2}, words, "UniformOutput", false);
  families = cellfun (@(w) w{3}, words, "UniformOutput", false);
endfunction

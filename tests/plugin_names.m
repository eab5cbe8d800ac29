## names = plugin_names ()
## The plug-ins the package index lists (package/INDEX), in its order.
function names = plugin_names ()
  text = fileread (fullfile (getenv ("DAGK_SOURCE_DIR"), "package", "INDEX"));
  lines = strsplit (text, "\n");
  ## Function names stand on lines that open with a blank; category lines do not.
  names = strtrim (lines(strncmp (lines, " ", 1)));
endfunction

## cases = fuzz_corpus_cases (file): the lines of the corpus file that hold a case.
function cases = fuzz_corpus_cases (file)
  text = strsplit (fileread (file), "\n");
  text = strtrim (text);
  cases = text(! cellfun (@isempty, text) & ! strncmp (text, "#", 1));
endfunction

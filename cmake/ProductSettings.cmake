# The maker's addresses: one setting each, used everywhere they appear
# (factory information, the editor's link).
set(VOZAREV_VENDOR_WEBSITE "https://zedezo-audio.example" CACHE STRING "The maker's web address")
set(VOZAREV_VENDOR_EMAIL "support@zedezo-audio.example" CACHE STRING "The maker's support e-mail address")

set(VOZAREV_PRODUCT_NAME "Vozarev Reverb")
set(VOZAREV_VENDOR_NAME "Zedezo Audio")
